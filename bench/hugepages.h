#pragma once

// The benchmarks measure each case twice: as the system gives memory, and with the kernel's
// transparent huge pages switched off for the process, as on the many machines that run without
// them. The switch is prctl(PR_SET_THP_DISABLE), which a child inherits across fork and exec.

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kivrel::bench {

// The argument with which a benchmark starts itself again without huge pages.
inline constexpr const char *kWithoutHugePages = "--without-huge-pages";

// Switches huge pages off for this process and its children; false when the system refused.
inline bool switchHugePagesOff()
{
    return ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) == 0;
}

// Whether kWithoutHugePages is among the arguments; takes it out of them, so that the rest can be
// handed on, and switches huge pages off when it was there.
inline bool takeWithoutHugePages(int &argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kWithoutHugePages) != 0)
            continue;
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        argv[--argc] = nullptr;
        return switchHugePagesOff();
    }
    return false;
}

// Runs this program again, without huge pages, with the arguments given after kWithoutHugePages;
// returns its exit code, or -1 when it could not be run or did not end normally.
inline int runSelfWithoutHugePages(const std::vector<std::string> &arguments)
{
    std::vector<std::string> all = {"/proc/self/exe", kWithoutHugePages};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    argv.reserve(all.size() + 1);
    for (std::string &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace kivrel::bench
