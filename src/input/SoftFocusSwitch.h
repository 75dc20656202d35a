// The soft-focus (multitexture) mask of the ZozudezeTime motion blur, as key 7 sees it. The
// screen effects of the running level implement it; the motion blur itself stays under the
// control of the game frame.
#pragma once

class SoftFocusSwitch {
public:
    virtual bool SoftFocus() const = 0;
    virtual void SetSoftFocus(bool on) = 0;

protected:
    ~SoftFocusSwitch() = default;
};
