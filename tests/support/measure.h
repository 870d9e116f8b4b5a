#pragma once

// Measuring aids shared by the tests and the benchmarks.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <vector>

class QWidget;

namespace support {

// Now, on the monotonic clock: the frames' and the sound card's times are
// noted on it.
qint64 steadyNowNs();

// Memory of this process in kB from /proc/self/status (0 if unknown): the
// resident size "VmRSS:", or its parts "RssAnon:" (heap and the like) and
// "RssFile:" (mapped files: libraries).
long residentKb(const char *field = "VmRSS:");

// The middle of the values (the mean of the two middle ones for an even
// count); the values must not be empty.
double median(std::vector<double> values);

// The files this process has open (/proc/self/fd), as the paths they lead
// to. Qt's raster painting spreads its fills over the global thread pool,
// which starts threads as it sees fit (up to one a core) and keeps them idle
// for 30 s, each with an event loop and so a descriptor of its own: on a
// machine of many cores they come and go between two counts. The pool's
// threads are ended first, so that only what the program keeps open counts.
QStringList openFiles();

// At the first painted frame of `window`, prints one line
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

// The platform a benchmark runs on, chosen before its QApplication: the one
// QT_QPA_PLATFORM names, else the display's when the benchmark times what a
// screen shows (`onTheScreen`) and there is one, else offscreen (pictures
// rendered into images need no screen).
void choosePlatform(bool onTheScreen);

} // namespace support
