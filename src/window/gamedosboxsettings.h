#pragma once

#include "window/commands.h"

#include <QObject>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace kivrel {

class Session;

// A game's own DOSBox settings, on the Misc page under "Options for:": DOSBox's cycles (max, auto
// or a fixed number), its core and the emulator's frameskip. They are the player's, kept in the
// player's store for the set and the build it runs with (MAME.CFG keeps the emulator's own
// options), and Run Game writes them into DOSBox's configuration and the launch line. With "All
// games" the controls show what every game runs with, and take no change.
class GameDosBoxSettings : public QObject {
    Q_OBJECT

public:
    GameDosBoxSettings(QGroupBox *page, Session &session, Commands commands);

    // Shows the set's settings, offered for a change; an empty set: what every game runs with.
    void showFor(const QString &romSet);

signals:
    // The player changed the shown set's settings, and they are kept.
    void edited();

private:
    void takeEdit();

    Session &m_session;
    Commands m_commands;
    QString m_set;
    QLabel *m_caption = nullptr;
    QComboBox *m_cycles = nullptr;
    QSpinBox *m_fixedCycles = nullptr;
    QComboBox *m_core = nullptr;
    QComboBox *m_frameskip = nullptr;
};

} // namespace kivrel
