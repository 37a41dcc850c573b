#pragma once

#include <QLocale>

namespace kivrel::test {

// The tests read Kivrel's texts in English, with English numbers ("45,000") and dates, whatever
// the machine's locale says; no catalogue is loaded unless a test installs one itself.
inline void useEnglishLocale()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace kivrel::test
