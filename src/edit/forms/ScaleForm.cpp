/*
 * Builds the Scale to fit dialog: which elements to scale (the selection or all), how to scale
 * them (fit the page selection, fit into a number of pages, or a percentage), and whether to keep
 * the aspect ratio. Prime enables only the choices the offer allows. UpdateControls runs on every
 * toggle of the how-buttons; it enables each spin box with its button and forces the ratio box on
 * for a percentage, while RatioWanted keeps what the user last chose. Choice turns the controls
 * into a TScaleChoice after the dialog closes.
 */
#include "edit/forms/ScaleForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>

namespace {

QRadioButton *Radio(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QSpinBox *Spin(const char *name, int minimum, int maximum, int value, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    // The range is set before the value so the value is not clamped by the default range; 100
    // against the default maximum of 99 would become 99.
    s->setRange(minimum, maximum);
    s->setValue(value);
    return s;
}

QLabel *Caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // Plain text keeps a caption from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setBuddy(buddy);
    return l;
}

} // namespace

TScaleForm::TScaleForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScaleForm"));
    setWindowTitle(QStringLiteral("Scale to fit"));

    auto *what = new QGroupBox(this);
    SelRB = Radio("SelRB", QStringLiteral("&Selection"), what);
    AllRB = Radio("AllRB", QStringLiteral("&All"), what);
    auto *whatLayout = new QHBoxLayout(what);
    whatLayout->addWidget(SelRB);
    whatLayout->addWidget(AllRB);
    whatLayout->addStretch();
    // All is the default until Prime decides from the offer.
    AllRB->setChecked(true);

    auto *how = new QGroupBox(this);
    PageSelRB = Radio("PageSelRB", QStringLiteral("Fit the &current page selection"), how);
    NewPageRB = Radio("NewPageRB", QStringLiteral("&Fit into"), how);
    ZoomRB = Radio("ZoomRB", QStringLiteral("Sc&ale to"), how);
    WideSpin = Spin("WideSpin", 1, 999, 1, how);
    TallSpin = Spin("TallSpin", 1, 999, 1, how);
    ZoomSpin = Spin("ZoomSpin", 1, 10000, 100, how);
    auto *howLayout = new QGridLayout(how);
    howLayout->addWidget(PageSelRB, 0, 0, 1, 5);
    howLayout->addWidget(NewPageRB, 1, 0);
    howLayout->addWidget(WideSpin, 1, 1);
    howLayout->addWidget(Caption(QStringLiteral("pages wide by"), WideSpin, how), 1, 2);
    howLayout->addWidget(TallSpin, 1, 3);
    howLayout->addWidget(Caption(QStringLiteral("pages tall"), TallSpin, how), 1, 4);
    howLayout->addWidget(ZoomRB, 2, 0);
    howLayout->addWidget(ZoomSpin, 2, 1);
    howLayout->addWidget(Caption(QStringLiteral("%  of original"), ZoomSpin, how), 2, 2, 1, 3);
    // The empty stretching column keeps the controls packed to the left.
    howLayout->setColumnStretch(5, 1);
    NewPageRB->setChecked(true);
    // The two groups of choices are separate sets of radio buttons.
    auto *howGroup = new QButtonGroup(this);
    // An exclusive QButtonGroup ties the three how-buttons together, apart from the Selection and
    // All pair.
    for (QRadioButton *b : {PageSelRB, NewPageRB, ZoomRB})
        howGroup->addButton(b);

    RatioCB = new QCheckBox(QStringLiteral("&Keep aspect ratio"), this);
    RatioCB->setObjectName(QStringLiteral("RatioCB"));
    RatioCB->setChecked(true);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addWidget(how);
    layout->addWidget(RatioCB);
    layout->addWidget(Buttons);
    // The dialog is fixed at its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes row by row: each choice, then its numbers.
    QWidget *order[] = {SelRB, AllRB, PageSelRB, NewPageRB, WideSpin, TallSpin, ZoomRB, ZoomSpin, RatioCB, Buttons};
    // Each widget is chained to the one before it in the array.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QRadioButton *b : {PageSelRB, NewPageRB, ZoomRB})
        connect(b, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(RatioCB, &QCheckBox::toggled, this, [this](bool on) {
        // Only a change the user can make is remembered: unchecking the box, then choosing Scale
        // to, checks it while disabled and leaves RatioWanted false, so going back to Fit into
        // unchecks it again.
        if (RatioCB->isEnabled())
            RatioWanted = on;
    });
    UpdateControls();
}

void TScaleForm::Prime(const TScaleOffer &offer)
{
    // Selection is checked when it is offered, otherwise All.
    SelRB->setEnabled(offer.Selection);
    (offer.Selection ? SelRB : AllRB)->setChecked(true);
    PageSelRB->setEnabled(offer.PageSelection);
    // A page-selection choice left checked from an earlier showing falls back to Fit into when no
    // block of pages is selected.
    if (!offer.PageSelection && PageSelRB->isChecked())
        NewPageRB->setChecked(true);
    UpdateControls();
    (PageSelRB->isChecked() ? PageSelRB : NewPageRB->isChecked() ? NewPageRB : ZoomRB)->setFocus();
}

void TScaleForm::UpdateControls()
{
    WideSpin->setEnabled(NewPageRB->isChecked());
    TallSpin->setEnabled(NewPageRB->isChecked());
    ZoomSpin->setEnabled(ZoomRB->isChecked());
    // Scaling to a percentage always keeps the ratio, so the box is disabled and shown checked;
    // otherwise it shows the user's wish.
    const bool forced = ZoomRB->isChecked();
    RatioCB->setEnabled(!forced);
    RatioCB->setChecked(forced || RatioWanted);
}

TScaleChoice TScaleForm::Choice() const
{
    TScaleChoice c;
    // A disabled Selection button never yields a selection-only choice.
    c.SelectionOnly = SelRB->isEnabled() && SelRB->isChecked();
    c.How = PageSelRB->isChecked() ? TScaleHow::PageSelection
            : ZoomRB->isChecked()  ? TScaleHow::ScaleTo
                                   : TScaleHow::FitInto;
    // All three numbers are copied whatever How is, enabled or not.
    c.PagesWide = WideSpin->value();
    c.PagesTall = TallSpin->value();
    c.Percent = ZoomSpin->value();
    // The box is forced on for Scale to, so KeepRatio is always true there.
    c.KeepRatio = RatioCB->isChecked();
    return c;
}
