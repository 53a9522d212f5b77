// The About box of `ide`: the version text, the maker's copyright, a web link and an e-mail
// link (each opened the way the desktop opens links), and the branding icon when there is one.
#pragma once

#include <QDialog>

#include <string>

class QLabel;

namespace ide {

// What the box shows, from the branding texts (or the built-in ones without a branding library).
struct AboutTexts {
    std::string applicationName;
    std::string copyright;
    std::string emailAddress;
    std::string webAddress;
    std::string icon; // a path to an image file; empty for none
};

// The program's version (shown in the About box and kept in the profile's "Version") and the
// build number shown beside it.
inline constexpr const char* kAboutVersion = "2.22";
inline constexpr int kAboutBuild = 378;

// "%s Version %s. Build: %d" with the application name, the version and the build.
std::string AboutVersionText(const std::string& applicationName);
// Where a link opens: the scheme ("http://", "mailto:") in front of the address, unless the
// address already starts with one ("https://...", "mailto:...").
std::string AboutLinkTarget(const std::string& scheme, const std::string& address);

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(const AboutTexts& texts, QWidget* parent = nullptr);

    QLabel* WebLink() const { return web_; }
    QLabel* MailLink() const { return mail_; }

private:
    QLabel* web_;
    QLabel* mail_;
};

} // namespace ide
