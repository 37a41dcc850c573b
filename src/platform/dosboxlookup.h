#pragma once

#include "platform/services.h"

#include <QProcessEnvironment>

namespace kivrel {

// Finds the DOSBox programs of this system: dosbox, dosbox-staging and dosbox-x on the PATH, and
// the Flatpak applications of DOSBox Staging and DOSBox-X where they are installed; learns which
// kind each is by running it with --version (and nothing else: it opens no window, reads no
// configuration). Each run is given a few seconds at most.
class InstalledDosBoxes final : public DosBoxLookup {
public:
    explicit InstalledDosBoxes(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
        : m_environment(environment)
    {
    }
    std::vector<DosBoxIdentity> installed() const override;
    DosBoxIdentity identify(const QString &command) const override;

private:
    QProcessEnvironment m_environment;
};

} // namespace kivrel
