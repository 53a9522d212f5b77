// The one message-box service of the program: a text, a caption and a Windows-shaped style
// (buttons | icon | default button) in, the chosen button out. A presenter shows the box
// (the windowed one is installed by the user interface; tests install an answerer). With
// none installed (batch mode, no display) the caption and text go to standard error and the
// box is answered as a person closing it without choosing would: Cancel where there is
// one, else No, else OK, so nothing destructive happens unattended.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Buttons.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_TYPEMASK = 0xF;
// Icons.
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
// The button that has the focus when the box opens (the first by default).
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned style = MB_OK;
};

// Shows the box and returns the answer (IDOK, IDCANCEL, IDYES or IDNO); an empty caption is
// the default caption. Any thread may call it; a presenter that needs a particular thread
// takes care of that itself.
int messageBox(std::string_view text, std::string_view caption, unsigned style = MB_OK);

using MessagePresenter = std::function<int(const MessageBoxRequest&)>;
// Installs the presenter (an empty one restores the unattended answer) and returns the one
// it replaces.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

// The answer of a box nobody attends: Cancel where there is one, else No, else OK.
int unattendedAnswer(unsigned style);

// The caption of every box that names none, on the screen and on standard error alike: the
// program's name, which the program sets at its start.
void setDefaultCaption(std::string caption);

} // namespace platform
