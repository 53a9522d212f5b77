// Native windows in GUI tests: the order in which the window system was asked to show them
// (a window manager stacks a tool window over its owner only when it comes after it), and a
// widget's native window made anew, as Qt does to a window when the first browser or OpenGL
// view enters it on a desktop with OpenGL (the offscreen platform has none).
#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace testsupport {

class NativeShowOrder : public QObject {
public:
    NativeShowOrder() { QApplication::instance()->installEventFilter(this); }
    ~NativeShowOrder() override { QApplication::instance()->removeEventFilter(this); }

    // Whether `later` was shown after `earlier` was last shown (and is still shown since).
    bool shownAfter(const QWindow* later, const QWindow* earlier) const
    {
        const int l = lastShow(later), e = lastShow(earlier);
        return later && later->isVisible() && l >= 0 && e >= 0 && l > e;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWindowType())
            shows_.push_back(watched);
        return false;
    }

private:
    int lastShow(const QWindow* window) const
    {
        for (int i = static_cast<int>(shows_.size()) - 1; i >= 0; --i)
            if (shows_[static_cast<size_t>(i)] == window)
                return i;
        return -1;
    }

    std::vector<const QObject*> shows_;
};

// The widget's native window goes and a new one takes its place, the widget still shown.
inline void remakeNativeWindow(QWidget& window)
{
    // destroy() and create() are for the widget's own class; a pointer to them is not.
    struct Access : QWidget {
        using QWidget::create;
        using QWidget::destroy;
    };
    void (QWidget::*destroyWindow)(bool, bool) = &Access::destroy;
    void (QWidget::*createWindow)(WId, bool, bool) = &Access::create;
    (window.*destroyWindow)(true, true);
    (window.*createWindow)(0, true, true);
}

} // namespace testsupport
