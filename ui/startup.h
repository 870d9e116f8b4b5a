#pragma once

#include <QElapsedTimer>
#include <QObject>

class QApplication;
class QWidget;

// Settings that must be in place before the QApplication is made.
//
// The board's numbers grow with the window: about 70 px high on a maximised
// 1080p screen. Qt draws glyphs above 64 px as filled outlines instead of
// from its glyph cache, which makes one repaint of the board cost some 10 ms
// instead of about 1 ms; the cache is allowed to hold them (unless the
// environment already says otherwise).
void prepareApplicationEnvironment();

// Qt's own texts (context menus, the error box's button) in French. The
// translator belongs to the application.
void installFrenchQtTexts(QApplication &application);

// Memory of this process in kB from /proc/self/status (0 if unknown): the
// resident size "VmRSS:", or its parts "RssAnon:" (heap and the like) and
// "RssFile:" (mapped files: libraries).
long residentKb(const char *field = "VmRSS:");

// Measuring aid for the start-up benchmark: at the first painted frame of
// `window`, prints one line
//     first-paint-ms <milliseconds since sinceMain> vmrss-kb <resident memory>
// to standard output and quits the application. It only watches events.
class FirstPaintReport final : public QObject
{
public:
    FirstPaintReport(const QElapsedTimer &sinceMain, QWidget *window);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    QElapsedTimer m_sinceMain;
    QWidget *m_window;
    bool m_seen = false;
};
