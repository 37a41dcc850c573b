#include "platform/gamepad.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kivrel {

namespace {

// The left stick moves once pushed past kStickOn and stops once back within kStickOff, so that a
// stick resting near the edge does not flicker between moving and not.
constexpr int kStickOn = 16000;
constexpr int kStickOff = 10000;

constexpr std::size_t index(PadAction action)
{
    return static_cast<std::size_t>(action);
}

bool repeats(std::size_t input)
{
    return input <= index(PadAction::PageDown);
}

SDL_GameController *controllerOf(void *pad)
{
    return static_cast<SDL_GameController *>(pad);
}

} // namespace

PadReader::PadReader()
{
    // Kivrel keeps its own handling of Ctrl+C and of the end of the session; the pads are read
    // whichever window has the focus (Kivrel decides what it acts on).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        m_problem = QString::fromUtf8(SDL_GetError());
        return;
    }
    m_available = true;
    followPlugging();
}

PadReader::~PadReader()
{
    if (!m_available)
        return;
    for (const Pad &pad : m_pads)
        SDL_GameControllerClose(controllerOf(pad.controller));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void PadReader::startListening()
{
    if (!m_available)
        return;
    followPlugging();
    m_held = readHeld();
    m_waitRelease = m_held;
}

std::vector<PadAction> PadReader::poll(qint64 nowMs)
{
    std::vector<PadAction> actions;
    if (!m_available)
        return actions;
    followPlugging();
    const Held held = readHeld();
    for (std::size_t i = 0; i < kInputs; ++i) {
        if (!held[i]) {
            m_waitRelease[i] = false;
        } else if (m_waitRelease[i]) {
            // pressed before listening started
        } else if (!m_held[i]) {
            actions.push_back(static_cast<PadAction>(i));
            m_next[i] = nowMs + kRepeatDelayMs;
        } else if (repeats(i) && nowMs >= m_next[i]) {
            actions.push_back(static_cast<PadAction>(i));
            // A late look repeats once, not once for every interval it missed.
            m_next[i] = (nowMs - m_next[i] >= kRepeatEveryMs ? nowMs : m_next[i]) + kRepeatEveryMs;
        }
    }
    m_held = held;
    return actions;
}

bool PadReader::followPlugging()
{
    // SDL_PumpEvents reads the pads' state and queues what was plugged in or pulled out; the
    // state is read directly, so every other event is dropped.
    SDL_PumpEvents();
    SDL_Event events[16];
    bool changed = false;
    for (;;) {
        const int got =
            SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED);
        if (got <= 0)
            break;
        for (int i = 0; i < got; ++i) {
            const SDL_Event &event = events[i];
            if (event.type == SDL_CONTROLLERDEVICEADDED) {
                const std::size_t before = m_pads.size();
                openPad(event.cdevice.which);
                changed = changed || m_pads.size() != before;
            } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
                const auto gone = std::find_if(m_pads.begin(), m_pads.end(),
                                               [&](const Pad &pad) { return pad.instance == event.cdevice.which; });
                if (gone != m_pads.end()) {
                    SDL_GameControllerClose(controllerOf(gone->controller));
                    m_pads.erase(gone);
                    changed = true;
                }
            }
        }
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // A pad that was there before the subsystem started comes as an added event too; one that SDL
    // opened without telling is caught here.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        const std::size_t before = m_pads.size();
        openPad(i);
        changed = changed || m_pads.size() != before;
    }
    return changed;
}

void PadReader::openPad(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 ||
        std::any_of(m_pads.begin(), m_pads.end(), [&](const Pad &pad) { return pad.instance == instance; }))
        return;
    if (SDL_GameController *controller = SDL_GameControllerOpen(deviceIndex))
        m_pads.push_back({controller, instance});
}

PadReader::Held PadReader::readHeld()
{
    Held held{};
    const auto press = [&](PadAction a) { held[index(a)] = true; };
    int stickY = 0; // the stick pushed furthest, up or down
    for (const Pad &pad : m_pads) {
        SDL_GameController *c = controllerOf(pad.controller);
        const auto button = [&](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
        if (button(SDL_CONTROLLER_BUTTON_DPAD_UP))
            press(PadAction::Up);
        if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN))
            press(PadAction::Down);
        if (button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER))
            press(PadAction::PageUp);
        if (button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER))
            press(PadAction::PageDown);
        if (button(SDL_CONTROLLER_BUTTON_A))
            press(PadAction::Run);
        if (button(SDL_CONTROLLER_BUTTON_B))
            press(PadAction::Back);
        if (button(SDL_CONTROLLER_BUTTON_Y))
            press(PadAction::Favourite);
        if (button(SDL_CONTROLLER_BUTTON_START))
            press(PadAction::Open);
        if (button(SDL_CONTROLLER_BUTTON_X))
            press(PadAction::Random);
        const int y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        if (std::abs(y) > std::abs(stickY))
            stickY = y;
    }
    // Up is a negative value on SDL's axes.
    const bool up = stickY < -(m_stickDown[index(PadAction::Up)] ? kStickOff : kStickOn);
    const bool down = stickY > (m_stickDown[index(PadAction::Down)] ? kStickOff : kStickOn);
    m_stickDown[index(PadAction::Up)] = up;
    m_stickDown[index(PadAction::Down)] = down;
    if (up)
        press(PadAction::Up);
    if (down)
        press(PadAction::Down);
    return held;
}

Gamepads::Gamepads(QObject *parent, const QString &devicesFolder) : QObject(parent), m_devicesFolder(devicesFolder)
{
    m_clock.start();
    m_poll.setTimerType(Qt::PreciseTimer);
    m_poll.setInterval(kPollEveryMs);
    connect(&m_poll, &QTimer::timeout, this, &Gamepads::poll);
    m_settle.setInterval(kSettleEveryMs);
    connect(&m_settle, &QTimer::timeout, this, &Gamepads::settleLook);
    if (!available())
        return;
    // Real pads: their device nodes come and go in the devices' folder (or that folder itself,
    // while there is none yet). Watched through the system's file notification: nothing wakes
    // while none changes.
    watchDevices();
    connect(&m_devices, &QFileSystemWatcher::directoryChanged, this, &Gamepads::devicesChanged);
    // Pads SDL makes itself (its virtual ones) are told of as SDL adds them.
    SDL_AddEventWatch(&Gamepads::sdlEventWatch, this);
}

Gamepads::~Gamepads()
{
    if (available())
        SDL_DelEventWatch(&Gamepads::sdlEventWatch, this);
}

int Gamepads::sdlEventWatch(void *gamepads, SDL_Event *event)
{
    // On whichever thread added the device, within SDL: only a queued call from here.
    switch (event->type) {
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto *pads = static_cast<Gamepads *>(gamepads);
        QMetaObject::invokeMethod(
            pads, [pads] { pads->lookForPads(); }, Qt::QueuedConnection);
        break;
    }
    default: break;
    }
    return 1;
}

void Gamepads::setListening(bool listening)
{
    if (!available() || listening == m_listening)
        return;
    m_listening = listening;
    if (!listening) {
        m_poll.stop();
        m_settle.stop();
        return;
    }
    const int before = m_reader.padCount();
    m_reader.startListening();
    if (m_reader.padCount() != before)
        emit padsChanged(m_reader.padCount());
    if (m_reader.padCount() > 0)
        m_poll.start();
}

void Gamepads::lookForPads()
{
    if (!m_listening)
        return;
    if (m_reader.followPlugging())
        emit padsChanged(m_reader.padCount());
    if (m_reader.padCount() == 0) {
        m_poll.stop();
    } else if (!m_poll.isActive()) {
        // A pad just found: what it holds now was pressed before it was Kivrel's.
        m_reader.startListening();
        m_settle.stop();
        m_poll.start();
    }
}

void Gamepads::watchDevices()
{
    const QString watched = QFileInfo(m_devicesFolder).isDir() ? m_devicesFolder : QFileInfo(m_devicesFolder).path();
    if (m_devices.directories() == QStringList{watched})
        return;
    if (!m_devices.directories().isEmpty())
        m_devices.removePaths(m_devices.directories());
    m_devices.addPath(watched);
}

void Gamepads::devicesChanged()
{
    watchDevices(); // the folder may have come or gone
    if (!m_listening || m_poll.isActive())
        return; // the looks follow plugging already
    m_settleLooksLeft = kSettleLooks;
    lookForPads();
    if (!m_poll.isActive())
        m_settle.start();
}

void Gamepads::settleLook()
{
    if (--m_settleLooksLeft <= 0)
        m_settle.stop();
    lookForPads();
}

void Gamepads::poll()
{
    const int before = m_reader.padCount();
    const std::vector<PadAction> actions = m_reader.poll(m_clock.elapsed());
    if (m_reader.padCount() != before)
        emit padsChanged(m_reader.padCount());
    // An action may stop the listening (a game starts): what follows it is not acted on.
    for (const PadAction a : actions) {
        if (!m_listening)
            break;
        emit action(a);
    }
    if (m_reader.padCount() == 0)
        m_poll.stop(); // the last pad was pulled out
}

} // namespace kivrel
