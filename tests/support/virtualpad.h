#pragma once

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

namespace kivrel::test {

// A gamepad that SDL makes up (its virtual joystick driver), so that the pad's road is tested
// without hardware: it reports itself as a game controller with SDL's own buttons and axes in
// SDL's order, so SDL maps it like any known pad. Plugged in when made, pulled out when gone.
class VirtualPad {
public:
    VirtualPad()
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            return;
        m_init = true;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Kivrel test pad";
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0)
            return;
        m_joystick = SDL_JoystickOpen(device);
    }
    ~VirtualPad()
    {
        unplug();
        if (m_init)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    VirtualPad(const VirtualPad &) = delete;
    VirtualPad &operator=(const VirtualPad &) = delete;

    bool plugged() const { return m_joystick != nullptr; }
    static const char *error() { return SDL_GetError(); }

    // Holds a button down or lets it go; the readers see it at their next look.
    void button(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0);
    }
    void press(SDL_GameControllerButton b) { button(b, true); }
    void release(SDL_GameControllerButton b) { button(b, false); }
    // The left stick's up-down axis: negative is up.
    void stickY(int value) { SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTY, Sint16(value)); }

    void unplug()
    {
        if (!m_joystick)
            return;
        const SDL_JoystickID instance = SDL_JoystickInstanceID(m_joystick);
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }

private:
    bool m_init = false;
    SDL_Joystick *m_joystick = nullptr;
};

} // namespace kivrel::test
