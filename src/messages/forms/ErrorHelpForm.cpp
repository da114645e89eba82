/*
 * Shows a catalogue message as a modal dialog. The dialog has a kind icon, the selectable message,
 * two collapsible boxes for further information and remedy, side toggles for more info, help and
 * beep, and a centred row of result buttons. ShowMessage calls PrepareMessage to set texts,
 * visibility, side-button positions and the default button, then centres the dialog and runs exec.
 * showEvent focuses the default button and plays the kind's sound. The result buttons end exec
 * with their codes. TDialogHelpMessageSink owns one form and falls back to the stderr sink when it
 * has none.
 */
#include "messages/forms/ErrorHelpForm.h"
#include "messages/MessageCatalogue.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int Margin = 8;
constexpr int LogoSize = 64;
constexpr int SideButtonHeight = 24;
constexpr int GroupBoxHeight = 128;

// The 64 x 64 paint box that shows the icon of the message's kind.
class TLogoPaintBox : public QWidget
{
public:
    // The kind is read from the form at paint time, so PrepareMessage only needs update() to
    // repaint.
    explicit TLogoPaintBox(TErrorHelpForm *form) : QWidget(form), Form(form) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const int icon = TErrorHelpForm::IconOfKind(Form->Kind());
        // An unknown kind maps to -1 and paints nothing.
        if (icon < 0 || icon >= Form->IconList.size())
            return;
        QPainter p(this);
        Form->IconList[icon].paint(&p, rect());
    }

private:
    TErrorHelpForm *Form;
};

// Draws at device pixel ratio 2, so 128 x 128 pixels are addressed in 64 x 64 logical coordinates.
// Index 0 to 3 matches IconOfKind's results. Any other value leaves the pixmap transparent.
QPixmap MakeIcon(int which)
{
    const qreal dpr = 2.0;
    QPixmap pm(int(LogoSize * dpr), int(LogoSize * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(4, 4, LogoSize - 8, LogoSize - 8);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(38);
    p.setFont(font);
    switch (which) {
    case 0:  // information
    case 1:  // confirm
        p.setPen(QPen(QColor(20, 70, 150), 2));
        p.setBrush(QColor(40, 110, 200));
        p.drawEllipse(box);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, which == 0 ? QStringLiteral("i") : QStringLiteral("?"));
        break;
    case 2: {  // warning
        QPainterPath triangle;
        triangle.moveTo(LogoSize / 2.0, 5);
        triangle.lineTo(LogoSize - 4, LogoSize - 7);
        triangle.lineTo(4, LogoSize - 7);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(150, 110, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(250, 200, 30));
        p.drawPath(triangle);
        p.setPen(Qt::black);
        p.drawText(QRectF(4, 14, LogoSize - 8, LogoSize - 22), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case 3: {  // error
        p.setPen(QPen(QColor(140, 20, 20), 2));
        p.setBrush(QColor(210, 40, 40));
        p.drawEllipse(box);
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
        // The cross runs from 21 to 43 in both directions, symmetric within the 64 box.
        const qreal a = 21, b = LogoSize - 21;
        p.drawLine(QPointF(a, a), QPointF(b, b));
        p.drawLine(QPointF(a, b), QPointF(b, a));
        break;
    }
    }
    return pm;
}

QString MemoText(QString text)
{
    // The pair is replaced before lone "\r". Reversing the order would turn each "\r\n" into two
    // line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QPlainTextEdit *MakeMemo(QWidget *parent, bool borderless)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (borderless) {
        memo->setFrameShape(QFrame::NoFrame);
        // The message reads as part of the dialog, not as an input box.
        QPalette pal = memo->palette();
        // The base colour matches the window, so the memo blends into the dialog.
        pal.setColor(QPalette::Base, pal.color(QPalette::Window));
        memo->setPalette(pal);
    }
    return memo;
}

QPushButton *MakeRowButton(QWidget *parent, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setFixedSize(TErrorHelpForm::ButtonWidth, TErrorHelpForm::ButtonHeight);
    // Without auto-default, Enter triggers only the button that PrepareMessage makes default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TErrorHelpForm::TErrorHelpForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ErrorHelpForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    // Builds IconList once, with one icon for each index IconOfKind can answer.
    for (int i = 0; i < 4; ++i)
        IconList.append(QIcon(MakeIcon(i)));

    LogoPB = new TLogoPaintBox(this);
    LogoPB->setGeometry(Margin, Margin, LogoSize, LogoSize);

    InfoBtn = new QPushButton(QStringLiteral("More info"), this);
    InfoBtn->setCheckable(true);
    InfoBtn->setAutoDefault(false);
    InfoBtn->setGeometry(Margin, Margin + LogoSize + 8, LogoSize, SideButtonHeight);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setAutoDefault(false);
    // Remembered so PrepareMessage can put Help back after moving it up into the toggle's place.
    HelpBtnDesignedTop = InfoBtn->y() + SideButtonHeight + 6;
    HelpBtn->setGeometry(Margin, HelpBtnDesignedTop, LogoSize, SideButtonHeight);
    SoundBtn = new QPushButton(QStringLiteral("Beep"), this);
    SoundBtn->setCheckable(true);
    SoundBtn->setChecked(true);
    SoundBtn->setAutoDefault(false);
    SoundBtn->setGeometry(Margin, HelpBtnDesignedTop + SideButtonHeight + 6, LogoSize, SideButtonHeight);

    MessageMemo = MakeMemo(this, true);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    const int memoLeft = Margin + LogoSize + Margin;
    const QFontMetrics fm(MessageMemo->font());
    // Room for seven text lines plus document margins. The memo is at least as tall as the side
    // column: Beep's top is 8+64+8+24+6+24+6 = 140, its bottom() is 163, and 163+1-8 = 156.
    const int sevenLines = 7 * fm.lineSpacing() + int(2 * MessageMemo->document()->documentMargin()) + 4;
    const int memoHeight = std::max(SoundBtn->geometry().bottom() + 1 - Margin, sevenLines);
    MessageMemo->setGeometry(memoLeft, Margin, ClientWidth - memoLeft - Margin, memoHeight);

    // Both group boxes stack below the memo and keep their places when hidden. ApplyHeight cuts
    // the dialog off above them.
    const int groupTop = Margin + memoHeight + Margin;
    GroupBox2 = new QGroupBox(QStringLiteral("More information"), this);
    GroupBox2->setGeometry(Margin, groupTop, ClientWidth - 2 * Margin, GroupBoxHeight);
    InfoMemo = MakeMemo(GroupBox2, false);
    // The inset keeps the memo clear of the group box title.
    InfoMemo->setGeometry(8, 20, GroupBox2->width() - 16, GroupBoxHeight - 28);
    GroupBox3 = new QGroupBox(QStringLiteral("What you should do"), this);
    GroupBox3->setGeometry(Margin, groupTop + GroupBoxHeight + Margin, ClientWidth - 2 * Margin, GroupBoxHeight);
    DoMemo = MakeMemo(GroupBox3, false);
    DoMemo->setGeometry(8, 20, GroupBox3->width() - 16, GroupBoxHeight - 28);

    OKBtn = MakeRowButton(this, QStringLiteral("OK"));
    YesBtn = MakeRowButton(this, QStringLiteral("&Yes"));
    NoBtn = MakeRowButton(this, QStringLiteral("&No"));
    CancelBtn = MakeRowButton(this, QStringLiteral("Cancel"));
    ActionBtn = MakeRowButton(this, QString());
    // Each result button ends exec with its own code.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(YesBtn, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ActionBtn, &QPushButton::clicked, this, [this] { done(mrAction); });
    // toggled fires on programmatic setChecked too, but only when the state changes.
    connect(InfoBtn, &QPushButton::toggled, this, &TErrorHelpForm::InfoBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TErrorHelpForm::HelpBtnClick);

    // Applies the unchecked state, hiding both boxes and setting the collapsed height.
    InfoBtnClick();
}

int TErrorHelpForm::IconOfKind(int kind)
{
    switch (kind) {
    case mkWarning: return 2;
    case mkError: return 3;
    case mkInformation: return 0;
    case mkConfirm: return 1;
    default: return -1;
    }
}

// Information and unknown kinds answer 0, which showEvent treats as silence.
int TErrorHelpForm::SoundOfKind(int kind)
{
    switch (kind) {
    case mkWarning: return 1;
    case mkError: return 2;
    case mkConfirm: return 3;
    default: return 0;
    }
}

std::function<void(int)> &TErrorHelpForm::SoundPlayer()
{
    // Replaceable hook. The default beeps the same way for every sound number.
    static std::function<void(int)> player = [](int) { QApplication::beep(); };
    return player;
}

std::function<void(int)> &TErrorHelpForm::HelpHandler()
{
    // Empty until assigned, and then Help does nothing.
    static std::function<void(int)> handler;
    return handler;
}

void TErrorHelpForm::PrepareMessage(const THelpMessage &message)
{
    // 1. Title and icon from the kind.
    setWindowTitle(MessageKindTitle(message.Kind));
    MessageKind = message.Kind;
    LogoPB->update();

    // 2. The message, with a scroll bar only when it is long.
    MessageMemo->setPlainText(MemoText(message.Message));
    // The scroll bar appears once the count reaches ScrollBarLines. Below that, the policy hides
    // it.
    MessageMemo->setVerticalScrollBarPolicy(MessageLineCount() >= ScrollBarLines ? Qt::ScrollBarAlwaysOn
                                                                                  : Qt::ScrollBarAlwaysOff);

    // 3. Help only for a real help topic.
    HelpContextValue = message.HelpContext;
    // A help context of zero or less hides Help.
    HelpBtn->setVisible(HelpContextValue > 0);

    // 4. The two further parts, behind the "More info" toggle.
    InfoMemo->clear();
    DoMemo->clear();
    if (!message.Info.isEmpty() || !message.Remedy.isEmpty()) {
        InfoBtn->setVisible(true);
        InfoMemo->setPlainText(MemoText(message.Info));
        QString remedy = message.Remedy;
        // isVisibleTo checks visibility relative to the form, which is correct before the dialog
        // is shown. The hint in MiscText[4] is added only when Help is offered.
        if (HelpBtn->isVisibleTo(this))
            remedy += QLatin1String("\r\n") + MiscText[4];
        DoMemo->setPlainText(MemoText(remedy));
    } else {
        // Unchecking before hiding keeps the boxes from staying open behind an invisible toggle.
        InfoBtn->setChecked(false);
        InfoBtn->setVisible(false);
    }
    // Called directly because toggled does not fire when the checked state is unchanged, and the
    // height must still be recomputed.
    InfoBtnClick();

    // 5. Help moves up into the toggle's place when the toggle is hidden.
    if (InfoBtn->isVisibleTo(this) || !HelpBtn->isVisibleTo(this))
        HelpBtn->move(HelpBtn->x(), HelpBtnDesignedTop);
    else
        HelpBtn->move(HelpBtn->x(), InfoBtn->y());
    // Beep follows directly below the last side button shown.
    int soundTop = InfoBtn->y();
    // With neither Help nor the toggle shown, Beep takes the toggle's top.
    if (HelpBtn->isVisibleTo(this))
        soundTop = HelpBtn->y() + SideButtonHeight + 6;
    else if (InfoBtn->isVisibleTo(this))
        soundTop = InfoBtn->y() + SideButtonHeight + 6;
    SoundBtn->move(SoundBtn->x(), soundTop);

    // 6. Exactly the buttons asked for; the default is the first of OK, Yes, Cancel, No.
    int buttons = message.Buttons;
    // An action caption is set only when one is given or the action button is requested. Otherwise
    // the old caption stays.
    if (!message.ActionCaption.isEmpty() || (buttons & mbAction))
        ActionBtn->setText(message.ActionCaption);
    OKBtn->setVisible(buttons & mbOK);
    YesBtn->setVisible(buttons & mbYes);
    NoBtn->setVisible(buttons & mbNo);
    CancelBtn->setVisible(buttons & mbCancel);
    ActionBtn->setVisible(buttons & mbAction);
    DefaultBtn = nullptr;
    // The default is the first visible button in this order. It stays null when only the action
    // button is shown.
    for (QPushButton *b : {OKBtn, YesBtn, CancelBtn, NoBtn})
        if (!DefaultBtn && b->isVisibleTo(this))
            DefaultBtn = b;
    // Clears the default flag on every other button, so only one answers Enter.
    for (QPushButton *b : {OKBtn, YesBtn, NoBtn, CancelBtn, ActionBtn})
        b->setDefault(b == DefaultBtn);

    // 7. One centred row.
    LayOutButtons();
}

int TErrorHelpForm::MessageLineCount() const
{
    const QString text = MessageMemo->toPlainText();
    const qreal margin = MessageMemo->document()->documentMargin();
    // Wrap at the width the memo has without a scroll bar, so the count does not depend on
    // the previous message's scroll bar.
    const qreal width = MessageMemo->width() - 2 * MessageMemo->frameWidth() - 2 * margin;
    // Counts wrapped lines paragraph by paragraph with QTextLayout. Each paragraph counts at least
    // one line, so empty lines count as 1.
    int lines = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, MessageMemo->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            ++count;
        }
        layout.endLayout();
        lines += std::max(count, 1);
    }
    return lines;
}

bool TErrorHelpForm::Expanded() const
{
    // Equals the toggle's checked state after InfoBtnClick, since only InfoBtnClick shows or hides
    // the box.
    return GroupBox2->isVisibleTo(this);
}

void TErrorHelpForm::InfoBtnClick()
{
    const bool down = InfoBtn->isChecked();
    GroupBox2->setVisible(down);
    GroupBox3->setVisible(down);
    ApplyHeight();
}

void TErrorHelpForm::ApplyHeight()
{
    // When expanded, the dialog ends below the remedy box. Otherwise it ends just above the
    // information box, with room for the button row in both cases.
    const int height = InfoBtn->isChecked()
                           ? int(std::lround(ButtonHeight * 2.4)) + GroupBox3->y() + GroupBox3->height()
                           : int(std::lround(ButtonHeight * 2.2)) + GroupBox2->y();
    // A fixed size stops the user from resizing the computed layout.
    setFixedSize(ClientWidth, height);
    LayOutButtons();
}

void TErrorHelpForm::LayOutButtons()
{
    QList<QPushButton *> visible;
    for (QPushButton *b : {OKBtn, YesBtn, NoBtn, CancelBtn, ActionBtn})
        if (b->isVisibleTo(this))
            visible.append(b);
    const int n = int(visible.size());
    // The row sits 1.6 button heights above the bottom edge.
    const int top = height() - int(std::lround(ButtonHeight * 1.6));
    // Centres n buttons plus n-1 gaps. For example, with a width of 400, buttons 75 wide, a gap of
    // 8 and n=2, left = (400+8-150-16)/2 = 121.
    int left = (ClientWidth + ButtonGap - n * ButtonWidth - n * ButtonGap) / 2;
    for (QPushButton *b : visible) {
        b->move(left, top);
        left += ButtonWidth + ButtonGap;
    }
}

void TErrorHelpForm::HelpBtnClick()
{
    if (HelpHandler())
        HelpHandler()(HelpContextValue);
}

// Escape and closing the window end exec with mrCancel, even when no Cancel button is shown.
void TErrorHelpForm::reject()
{
    // Closing the window or Escape counts as Cancel.
    done(mrCancel);
}

void TErrorHelpForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example a restore, and does not refocus
    // or beep again.
    if (event->spontaneous())
        return;
    if (DefaultBtn)
        DefaultBtn->setFocus(Qt::OtherFocusReason);
    if (SoundBtn->isChecked()) {
        const int sound = SoundOfKind(MessageKind);
        if (sound != 0 && SoundPlayer())
            SoundPlayer()(sound);
    }
}

int TErrorHelpForm::ShowMessage(const THelpMessage &message)
{
    PrepareMessage(message);
    // Centres on the parent's screen, or on the primary screen when there is no parent. The
    // available area excludes taskbars.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // Blocks until one of the done calls and returns its code.
    return exec();
}

TDialogHelpMessageSink::TDialogHelpMessageSink(QWidget *parent) : FormPtr(new TErrorHelpForm(parent)) {}

TDialogHelpMessageSink::~TDialogHelpMessageSink()
{
    delete FormPtr;
}

int TDialogHelpMessageSink::Show(const THelpMessage &message)
{
    // Only the null check decides this. With no form, the message goes to standard error.
    if (!FormPtr)
        return TStderrHelpMessageSink().Show(message);
    return FormPtr->ShowMessage(message);
}
