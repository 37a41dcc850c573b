#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <vector>

union SDL_Event;

namespace kivrel {

// What a press on a gamepad asks for, whatever the pad's make.
enum class PadAction {
    Up,        // d-pad or left stick up
    Down,      // d-pad or left stick down
    PageUp,    // left shoulder button
    PageDown,  // right shoulder button
    Run,       // A
    Back,      // B
    Favourite, // Y
    Open,      // Start
    Random,    // X
};

// The gamepads plugged in, read through SDL's game controller API (no SDL video): every pad SDL
// knows a mapping for, so that A, B, the d-pad… are the same buttons on every make. Each look
// (poll) follows pads plugged in or pulled out and gives the presses since the last look; moves
// and pages repeat while held, like a key. A press held when listening starts acts only once it
// has been let go and pressed again, so nothing pressed while another program had the pad
// reaches Kivrel. Time comes from the caller; nothing here needs an event loop.
class PadReader {
public:
    PadReader();
    ~PadReader();
    PadReader(const PadReader &) = delete;
    PadReader &operator=(const PadReader &) = delete;

    // False when SDL's game controller part could not start; problem() says why.
    bool available() const { return m_available; }
    QString problem() const { return m_problem; }

    // Follows pads plugged in or pulled out; true when the pads open changed.
    bool followPlugging();
    // Takes what is held now as held for someone else: it acts once let go and pressed again.
    void startListening();
    // One look at the pads at a time in milliseconds: the presses since the last look.
    std::vector<PadAction> poll(qint64 nowMs);
    // The pads open now.
    int padCount() const { return int(m_pads.size()); }

    // After the first press, a held move repeats after kRepeatDelayMs, then every kRepeatEveryMs.
    static constexpr qint64 kRepeatDelayMs = 400;
    static constexpr qint64 kRepeatEveryMs = 75;

private:
    static constexpr std::size_t kInputs = 9; // one per PadAction
    using Held = std::array<bool, kInputs>;

    void openPad(int deviceIndex);
    Held readHeld();

    struct Pad {
        void *controller; // SDL_GameController
        std::int32_t instance;
    };
    std::vector<Pad> m_pads;
    bool m_available = false;
    QString m_problem;
    Held m_held{};
    Held m_waitRelease{};                    // held when listening started: ignored until let go
    std::array<qint64, kInputs> m_next{};    // when a held input repeats next
    std::array<bool, kInputs> m_stickDown{}; // the stick's half of Up and Down, with hysteresis
};

// The pads for the window, read on the thread that made it, with a signal for each press. Looking
// costs wake-ups, so the pads are looked at about 60 times a second only while Kivrel listens and
// a pad is open. Without one nothing runs: a pad plugged in is noticed by the system's input
// devices changing (their folder watched), or by SDL telling of a device it made itself, and
// looked for when the listening starts.
class Gamepads : public QObject {
    Q_OBJECT

public:
    // devicesFolder: where the system's input devices come and go.
    explicit Gamepads(QObject *parent = nullptr, const QString &devicesFolder = QStringLiteral("/dev/input"));
    ~Gamepads() override;

    bool available() const { return m_reader.available(); }
    QString problem() const { return m_reader.problem(); }
    int padCount() const { return m_reader.padCount(); }

    // Starts or stops looking at the pads.
    void setListening(bool listening);
    bool isListening() const { return m_listening; }
    // True while the pads are looked at every kPollEveryMs: listening, with a pad open.
    bool isPolling() const { return m_poll.isActive(); }
    // True while a change of the input devices is followed by a look now and then (see below).
    bool isSettling() const { return m_settle.isActive(); }

    static constexpr int kPollEveryMs = 16;
    // A new device's node comes before it can be opened: after a change of the input devices, the
    // pads are looked for every kSettleEveryMs, kSettleLooks times, unless one is found first.
    static constexpr int kSettleEveryMs = 250;
    static constexpr int kSettleLooks = 12;

signals:
    void action(kivrel::PadAction action);
    // A pad was plugged in or pulled out.
    void padsChanged(int count);

private:
    void poll();
    // Follows pads plugged in or pulled out, and looks at them often only while one is open.
    void lookForPads();
    void watchDevices();
    void devicesChanged();
    void settleLook();
    static int sdlEventWatch(void *gamepads, union SDL_Event *event);

    PadReader m_reader;
    bool m_listening = false;
    QTimer m_poll;
    QTimer m_settle;
    int m_settleLooksLeft = 0;
    QString m_devicesFolder;
    QFileSystemWatcher m_devices;
    QElapsedTimer m_clock;
};

} // namespace kivrel
