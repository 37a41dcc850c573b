// Built into a copy of the program itself (its own main), this file reports when the game list is
// first painted with games in it, then ends the process at once: the start-up benchmark runs that
// copy as a whole process and reads the report from its standard output.
//
// The report is one line: "painted rows=<n> rss_kib=<resident> hwm_kib=<peak resident>".

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The kibibytes of one "VmRSS:"-style line of /proc/self/status, or -1.
long statusKib(const char *field)
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kib = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0) {
            kib = std::strtol(line + length, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

class FirstPaintProbe final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_done)
            return false;
        auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
        if (!view || view->objectName() != QLatin1String("listGames") || view->viewport() != watched ||
            !view->model() || view->model()->rowCount() == 0) {
            return false;
        }
        // The paint itself first; the report follows it.
        m_done = true;
        QCoreApplication::instance()->removeEventFilter(this);
        const bool handled = watched->event(event);
        std::printf("painted rows=%d rss_kib=%ld hwm_kib=%ld\n", view->model()->rowCount(), statusKib("VmRSS:"),
                    statusKib("VmHWM:"));
        std::fflush(stdout);
        if (handled)
            _exit(0);
        _exit(1);
    }

private:
    bool m_done = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
