#pragma once

#include <QtGlobal>

namespace kivrel::test {

// How long a behaviour test lets a thing take that happens "at once": a refusal, a short read, a
// selection. The faults these bounds show do not end at all (an open that blocks on a pipe) or
// take minutes (a search that compares everything with everything), so the bound is far above
// what the slowest run on a loaded two-core machine needs and far below the test's own bound,
// which stops a hang. How fast things are is measured by the benchmarks, not here.
inline constexpr qint64 kPromptMs = 30'000;

} // namespace kivrel::test
