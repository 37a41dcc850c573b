#include "platform/gamepad.h"

#include "platform/librarycalls.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <algorithm>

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

// SDL is loaded when the pads are first looked for, not with the program: it brings a few dozen
// libraries of its own (sound, Wayland, X extensions), which would otherwise all be loaded at every
// start, before the window shows.
struct SdlCalls {
    decltype(&::SDL_FlushEvents) flushEvents = nullptr;
    decltype(&::SDL_GameControllerClose) gameControllerClose = nullptr;
    decltype(&::SDL_GameControllerGetAxis) gameControllerGetAxis = nullptr;
    decltype(&::SDL_GameControllerGetButton) gameControllerGetButton = nullptr;
    decltype(&::SDL_GameControllerOpen) gameControllerOpen = nullptr;
    decltype(&::SDL_GetError) getError = nullptr;
    decltype(&::SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&::SDL_IsGameController) isGameController = nullptr;
    decltype(&::SDL_JoystickGetDeviceInstanceID) joystickGetDeviceInstanceID = nullptr;
    decltype(&::SDL_NumJoysticks) numJoysticks = nullptr;
    decltype(&::SDL_PeepEvents) peepEvents = nullptr;
    decltype(&::SDL_PumpEvents) pumpEvents = nullptr;
    decltype(&::SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&::SDL_SetHint) setHint = nullptr;
    QString problem; // why SDL cannot be used; empty when every call was found
};

SdlCalls loadSdl()
{
    SdlCalls calls;
    LibraryCalls library(KIVREL_SDL2_SONAME);
    library.resolve(calls.flushEvents, "SDL_FlushEvents");
    library.resolve(calls.gameControllerClose, "SDL_GameControllerClose");
    library.resolve(calls.gameControllerGetAxis, "SDL_GameControllerGetAxis");
    library.resolve(calls.gameControllerGetButton, "SDL_GameControllerGetButton");
    library.resolve(calls.gameControllerOpen, "SDL_GameControllerOpen");
    library.resolve(calls.getError, "SDL_GetError");
    library.resolve(calls.initSubSystem, "SDL_InitSubSystem");
    library.resolve(calls.isGameController, "SDL_IsGameController");
    library.resolve(calls.joystickGetDeviceInstanceID, "SDL_JoystickGetDeviceInstanceID");
    library.resolve(calls.numJoysticks, "SDL_NumJoysticks");
    library.resolve(calls.peepEvents, "SDL_PeepEvents");
    library.resolve(calls.pumpEvents, "SDL_PumpEvents");
    library.resolve(calls.quitSubSystem, "SDL_QuitSubSystem");
    library.resolve(calls.setHint, "SDL_SetHint");
    calls.problem = library.problem();
    return calls;
}

const SdlCalls &sdl()
{
    static const SdlCalls calls = loadSdl();
    return calls;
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
    if (!sdl().problem.isEmpty()) {
        m_problem = sdl().problem;
        return;
    }
    sdl().setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl().setHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (sdl().initSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        m_problem = QString::fromUtf8(sdl().getError());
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
        sdl().gameControllerClose(controllerOf(pad.controller));
    sdl().quitSubSystem(SDL_INIT_GAMECONTROLLER);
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
    sdl().pumpEvents();
    SDL_Event events[16];
    bool changed = false;
    for (;;) {
        const int got =
            sdl().peepEvents(events, 16, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED);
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
                    sdl().gameControllerClose(controllerOf(gone->controller));
                    m_pads.erase(gone);
                    changed = true;
                }
            }
        }
    }
    sdl().flushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // A pad that was there before the subsystem started comes as an added event too; one that SDL
    // opened without telling is caught here.
    for (int i = 0, n = sdl().numJoysticks(); i < n; ++i) {
        const std::size_t before = m_pads.size();
        openPad(i);
        changed = changed || m_pads.size() != before;
    }
    return changed;
}

void PadReader::openPad(int deviceIndex)
{
    if (!sdl().isGameController(deviceIndex))
        return;
    const SDL_JoystickID instance = sdl().joystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 ||
        std::any_of(m_pads.begin(), m_pads.end(), [&](const Pad &pad) { return pad.instance == instance; }))
        return;
    if (SDL_GameController *controller = sdl().gameControllerOpen(deviceIndex))
        m_pads.push_back({controller, instance});
}

PadReader::Held PadReader::readHeld()
{
    Held held{};
    const auto press = [&](PadAction a) { held[index(a)] = true; };
    int stickY = 0; // the stick pushed furthest, up or down
    for (const Pad &pad : m_pads) {
        SDL_GameController *c = controllerOf(pad.controller);
        const auto button = [&](SDL_GameControllerButton b) { return sdl().gameControllerGetButton(c, b) != 0; };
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
        const int y = sdl().gameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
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

Gamepads::Gamepads(QObject *parent) : QObject(parent)
{
    m_clock.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kPollEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &Gamepads::poll);
}

void Gamepads::setListening(bool listening)
{
    if (!available() || listening == m_listening)
        return;
    m_listening = listening;
    if (!listening) {
        m_timer.stop();
        return;
    }
    m_reader.startListening();
    m_timer.start();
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
}

} // namespace kivrel
