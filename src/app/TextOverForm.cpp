/*
 * Shows one text element enlarged in a frameless pop-up that never takes focus. ShowText picks the
 * font, measures the text, sizes the window and stores the rectangle, flags and text that
 * paintEvent later draws. Hiding the pop-up forgets the element.
 */
#include "app/TextOverForm.h"

#include "chart/ChartText.h"
#include "chart/FontMapping.h"
#include "chart/TextLayout.h"

#include <QFontMetrics>
#include <QPainter>

TTextOverForm::TTextOverForm(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("TextOverForm"));
}

void TTextOverForm::ShowText(TChartText *text, const TFontSpec &enlargeFont, bool useElementStyle,
                             TColour background)
{
    Shown = text;
    // Trailing spaces are trimmed before measuring, so they never widen the window.
    TFontSpec spec = enlargeFont;
    if (useElementStyle) {
        spec = text->Font;
        spec.Height = enlargeFont.Height;
        spec.Size = enlargeFont.Size;
    }
    FontShown = fonts::MakeFont(spec);
    const QFontMetrics fm(FontShown);
    int widest = 0;
    QStringList lines = text->Lines;
    if (lines.isEmpty())
        lines << text->Text;
    for (const QString &line : lines)
        widest = std::max(widest, fm.horizontalAdvance(textlayout::TrimRight(line)));
    // Alignment 1 is right, 2 centred, and anything else left.
    Flags = text->Alignment == 1 ? Qt::AlignRight : text->Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (text->WordWrap)
        Flags |= Qt::TextWordWrap;
    TextShown = text->Text;
    TextShown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The rectangle starts 3 pixels in and 1 down and is 2 pixels wider than the widest line. The
    // height of 100000 only serves as a bound while measuring. With widest 50 it spans x 3 to 54,
    // and the window comes out 58 wide and three pixels taller than the text.
    TextRect = QRect(3, 1, widest + 5 - 3, 100000);
    const QRect measured = fm.boundingRect(TextRect, Flags, TextShown);
    TextRect.setHeight(measured.height());
    setFixedSize(TextRect.right() + 1 + 3, measured.height() + 3);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(background));
    setPalette(pal);
    setAutoFillBackground(true);
    update();
}

void TTextOverForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const int w = width(), h = height();
    p.setPen(QColor(192, 192, 192));
    // Light top and left edges with black bottom and right edges give the pop-up a raised border.
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(Qt::black);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);
    // Once the element is gone, after a hide, the text falls back to the black pen set just above.
    if (Shown)
        p.setPen(ToQColor(Shown->Font.Colour));
    p.setFont(FontShown);
    p.drawText(TextRect, Flags, TextShown);
}

void TTextOverForm::hideEvent(QHideEvent *)
{
    Shown = nullptr;
}
