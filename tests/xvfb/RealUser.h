#pragma once
// A user at the keyboard and mouse of a real X server, for the window tests.
//
// Under an X server a window gets the keyboard some time after it is shown: the server maps
// it, then moves the input focus to it, and Qt learns of both from events that arrive later,
// the later the busier the machine. Keys sent before that go to whatever had the keyboard, and
// the mnemonics and shortcuts of the new window do not answer. So every key here waits, through
// the step that sends it, for its window to have the keyboard, and a key sent to a window
// without it fails the test instead of being lost.
//
// The keys and clicks are delivered to the window at once, as the window system would deliver
// them, and nothing here runs the event loop on its own: the next step of a TUser can only
// start from the program's own event loops (a dialog's, or the one a long job runs), never in
// the middle of the step before it.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace realuser {

inline QWidget *Modal()
{
    return QApplication::activeModalWidget();
}

// Whether the window of `w` is on screen and has the keyboard: shown and exposed, the X
// server's focus window, and the window Qt's shortcuts and mnemonics answer in.
inline bool HasKeyboard(const QWidget *w)
{
    const QWidget *top = w ? w->window() : nullptr;
    if (!top || !top->isVisible())
        return false;
    QWindow *handle = top->windowHandle();
    return handle && handle->isExposed() && QGuiApplication::focusWindow() == handle &&
           QApplication::activeWindow() == top;
}

// As HasKeyboard; a window that is on screen, not behind a modal dialog and without the
// keyboard is asked for it, as a user clicks into a window before typing (again at most once
// a second while it does not come).
// Whether `w` is shown and its window is on screen, so that a click can reach it (a menu
// is visible some time before X maps its window).
inline bool OnScreen(const QWidget *w)
{
    const QWidget *top = w ? w->window() : nullptr;
    return top && w->isVisible() && top->windowHandle() && top->windowHandle()->isExposed();
}

inline bool TakeKeyboard(QWidget *w)
{
    if (HasKeyboard(w))
        return true;
    QWidget *top = w ? w->window() : nullptr;
    if (!top || !top->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed())
        return false;
    if (Modal() && Modal() != top)
        return false;
    static QPointer<QWidget> askedOf;
    static QElapsedTimer asked;
    if (askedOf != top || !asked.isValid() || asked.elapsed() > 1000) {
        askedOf = top;
        asked.start();
        top->activateWindow();
    }
    return false;
}

// The modal dialog of class T once it has the keyboard; null before.
template <class T> T *Dialog()
{
    auto *dialog = qobject_cast<T *>(Modal());
    return dialog && TakeKeyboard(dialog) ? dialog : nullptr;
}

template <class T> bool DialogReady()
{
    return Dialog<T>() != nullptr;
}

// For test bodies outside a TUser: waits until `w`'s window has the keyboard.
inline bool WaitForKeyboard(QWidget *w, int timeoutMs = 30000)
{
    return QTest::qWaitFor([w] { return TakeKeyboard(w); }, timeoutMs);
}

class TUser;

namespace detail {
inline TUser *&CurrentUser()
{
    static TUser *user = nullptr;
    return user;
}
inline void Fault(const QString &what);
} // namespace detail

// A key pressed and released in `w`'s window, which must have the keyboard; the key goes to
// the window's focus widget, or to the shortcut or mnemonic it stands for. A widget inside the
// window given as `w` must be the one with the focus.
inline void Key(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (w && !w->isWindow() && !w->hasFocus()) {
        detail::Fault(QStringLiteral("a key was sent to %1, which does not have the focus").arg(w->objectName()));
        return;
    }
    if (!HasKeyboard(w)) {
        detail::Fault(QStringLiteral("a key was sent to %1, which does not have the keyboard")
                          .arg(QString::fromLatin1(w ? w->window()->metaObject()->className() : "nothing")));
        return;
    }
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QChar::fromLatin1(ascii)) : QString();
    QPointer<QWindow> window = w->window()->windowHandle();
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text);
    if (window)
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text);
}

// Text typed into `into`, which must be the focus widget of a window that has the keyboard.
inline void Type(QWidget *into, const QString &text)
{
    if (!HasKeyboard(into) || !into->hasFocus()) {
        QWidget *focus = QApplication::focusWidget();
        detail::Fault(QStringLiteral("typing into %1, which does not have the keyboard (the focus is on %2)")
                          .arg(into ? into->objectName() : QStringLiteral("nothing"),
                               focus ? focus->objectName() + u' ' + QString::fromLatin1(focus->metaObject()->className())
                                     : QStringLiteral("nothing")));
        return;
    }
    QPointer<QWindow> window = into->window()->windowHandle();
    for (const QChar c : text) {
        // Qt's key codes of Latin-1 characters are their capital letters' codes.
        const int key = c == u'\t' ? int(Qt::Key_Tab) : int(c.toUpper().unicode());
        if (window)
            qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        if (window)
            qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    }
}

namespace detail {
// Where a click at `local` of `w` goes in its window; false (and the test fails) when the
// window is not on screen or a modal dialog other than it holds the input.
inline bool ClickTarget(QWidget *w, QPoint local, QPointer<QWindow> &window, QPointF &at, QPointF &global)
{
    QWidget *top = w ? w->window() : nullptr;
    const bool blocked = top && Modal() && Modal() != top;
    if (!top || !w->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed() || blocked) {
        Fault(QStringLiteral("a click on %1, which is not on screen or is behind a dialog")
                  .arg(w ? w->objectName() : QStringLiteral("nothing")));
        return false;
    }
    window = top->windowHandle();
    at = QPointF(w->mapTo(top, local));
    global = window->mapToGlobal(at);
    return true;
}
} // namespace detail

// A click of `button` at `local` of `w`, delivered to its window.
inline void Click(QWidget *w, QPoint local, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton)
{
    QPointer<QWindow> window;
    QPointF at, global;
    if (!detail::ClickTarget(w, local, window, at, global))
        return;
    QTest::lastMouseTimestamp += 1;
    qt_handleMouseEvent(window, at, global, button, button, QEvent::MouseButtonPress, modifiers,
                        QTest::lastMouseTimestamp);
    if (window)
        qt_handleMouseEvent(window, at, global, Qt::NoButton, button, QEvent::MouseButtonRelease, modifiers,
                            QTest::lastMouseTimestamp);
    // The next click is not taken for the second half of a double click.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

inline void ClickCentre(QWidget *w)
{
    Click(w, w ? w->rect().center() : QPoint());
}

inline void DoubleClick(QWidget *w, QPoint local)
{
    QPointer<QWindow> window;
    QPointF at, global;
    if (!detail::ClickTarget(w, local, window, at, global))
        return;
    QTest::lastMouseTimestamp += 1;
    for (int i = 0; i < 2 && window; ++i) {
        qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                            QTest::lastMouseTimestamp);
        if (window)
            qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                                {}, QTest::lastMouseTimestamp);
    }
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

struct TPointerDragOptions
{
    int Button = 1;         // X button: 1 left, 3 right
    bool Ctrl = false;      // Ctrl held from before the press to after the release
    bool EndWiggle = false; // one more small move before the release (a drag and drop needs it)
};

// A drag with the real pointer between two screen points: xdotool moves it through the X
// server, so the program sees the press, the moves and the release as a user's, from its own
// event loop. The caller waits for what the drag does. False (and the test fails) when xdotool
// cannot be started.
inline bool PointerDrag(QPoint from, QPoint to, TPointerDragOptions options = {})
{
    auto xy = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    const QString button = QString::number(options.Button);
    const QString pause = QStringLiteral("0.2");
    QStringList args{QStringLiteral("mousemove")};
    args << xy(from) << QStringLiteral("sleep") << pause;
    if (options.Ctrl)
        args << QStringLiteral("keydown") << QStringLiteral("ctrl") << QStringLiteral("sleep") << pause;
    args << QStringLiteral("mousedown") << button << QStringLiteral("sleep") << pause;
    args << QStringLiteral("mousemove") << xy(from + QPoint(12, 4)) << QStringLiteral("sleep") << pause;
    args << QStringLiteral("mousemove") << xy((from + to) / 2) << QStringLiteral("sleep") << pause;
    args << QStringLiteral("mousemove") << xy(to) << QStringLiteral("sleep") << QStringLiteral("0.3");
    if (options.EndWiggle)
        args << QStringLiteral("mousemove") << xy(to + QPoint(1, 0)) << QStringLiteral("sleep") << QStringLiteral("0.3");
    args << QStringLiteral("mouseup") << button;
    if (options.Ctrl)
        args << QStringLiteral("sleep") << pause << QStringLiteral("keyup") << QStringLiteral("ctrl");
    if (QProcess::startDetached(QStringLiteral("xdotool"), args))
        return true;
    ADD_FAILURE() << "xdotool could not be started (Debian package xdotool): nothing was dragged";
    return false;
}

// A user working through steps: each step waits until what it needs is on screen, then acts.
// The steps run from a timer, so they go on inside the event loops of modal dialogs. A step
// starts only when the step before it has returned, or when that step is held in the loop of a
// dialog it opened: the step never overtakes the one before it while that is still at work.
// A step that waits more than 30 s, or a dialog that stays 30 s after the last step, fails
// the test, and every dialog shown from then on is closed so that the program can unwind.
class TUser : public QObject
{
public:
    TUser()
    {
        detail::CurrentUser() = this;
        Timer.setInterval(10);
        connect(&Timer, &QTimer::timeout, this, [this] { Tick(); });
        Timer.start();
        Since.start();
    }
    ~TUser() override
    {
        if (detail::CurrentUser() == this)
            detail::CurrentUser() = nullptr;
    }

    void Then(const QString &what, std::function<bool()> ready, std::function<void()> act)
    {
        Steps.push_back({what, std::move(ready), std::move(act)});
    }

    // Called on every tick, also while a step is at work.
    std::function<void()> EachTick;

    // Waits until the steps have run and returned and `finished` holds.
    bool Finish(const std::function<bool()> &finished, int timeoutMs = 120000)
    {
        const bool done = QTest::qWaitFor(
            [&] { return !Failure.isEmpty() || (Steps.empty() && Running.empty() && finished()); }, timeoutMs);
        if (!done && Failure.isEmpty())
            Failure = QStringLiteral("the program did not finish");
        return Failure.isEmpty();
    }

    void Fail(const QString &what)
    {
        if (Failure.isEmpty())
            Failure = what;
    }

    QString Failure;

private:
    struct TStep
    {
        QString What;
        std::function<bool()> Ready;
        std::function<void()> Act;
    };
    // A step's action that was started and has not returned, with the modal dialog that was
    // up when it began.
    struct TRunning
    {
        int Id = 0;
        bool Started = false;
        QPointer<QWidget> ModalAtStart;
    };

    // Whether the next step may start: no step is at work, or the innermost one is waiting in
    // a dialog it opened.
    bool MayStart() const
    {
        if (Running.empty())
            return true;
        for (const TRunning &r : Running)
            if (!r.Started)
                return false;
        QWidget *modal = Modal();
        return modal && modal != Running.back().ModalAtStart;
    }

    void Tick()
    {
        if (Acting)
            return;
        Acting = true;
        if (EachTick)
            EachTick();
        if (!Failure.isEmpty()) {
            if (auto *dialog = qobject_cast<QDialog *>(Modal()))
                dialog->reject();
        } else if (!MayStart()) {
            // The program is at work on the last step: that is no wait for the next one.
            Since.restart();
        } else if (!Steps.empty()) {
            if (Steps.front().Ready()) {
                TStep step = std::move(Steps.front());
                Steps.pop_front();
                Since.restart();
                if (qEnvironmentVariableIsSet("ORRIMBER_TRACE_USER"))
                    qInfo("user: %s", qPrintable(step.What));
                const int id = ++LastId;
                Running.push_back({id, false, nullptr});
                // What the step starts may open a dialog with its own event loop, in which the
                // next steps must go on: it runs apart from this timer, which Qt does not
                // fire again while its own call is still running.
                QTimer::singleShot(0, this, [this, id, act = std::move(step.Act)] {
                    for (TRunning &r : Running)
                        if (r.Id == id) {
                            r.Started = true;
                            r.ModalAtStart = Modal();
                        }
                    act();
                    std::erase_if(Running, [id](const TRunning &r) { return r.Id == id; });
                    Since.restart();
                });
            } else if (Since.elapsed() > 30000) {
                Failure = QStringLiteral("timed out waiting for ") + Steps.front().What;
                if (auto *box = Modal() ? Modal()->findChild<QPlainTextEdit *>() : nullptr)
                    Failure += QStringLiteral(" [") + box->toPlainText().left(300) + u']';
                if (Modal())
                    Failure += QStringLiteral(" (shown: ") + Modal()->metaObject()->className() +
                               (HasKeyboard(Modal()) ? QString() : QStringLiteral(", without the keyboard")) +
                               QStringLiteral(")");
            }
        } else if (Modal() && Since.elapsed() > 30000) {
            // The last step answered a dialog that is still there.
            Failure = QStringLiteral("a dialog did not answer: ") + Modal()->metaObject()->className();
        }
        Acting = false;
    }

    std::deque<TStep> Steps;
    std::vector<TRunning> Running;
    QTimer Timer;
    QElapsedTimer Since;
    bool Acting = false;
    int LastId = 0;
};

namespace detail {
inline void Fault(const QString &what)
{
    ADD_FAILURE() << what.toStdString();
    if (TUser *user = CurrentUser())
        user->Fail(what);
}
} // namespace detail

} // namespace realuser
