/*
 * Builds a modal question dialog with a question icon, a wrapping question, a check box and Yes,
 * No and Cancel buttons, then runs it through Ask. Ask turns the dialog's result code back into an
 * answer, and the check box state is read afterwards with OptionChecked.
 */
#include "app/forms/QueryWithOption.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TQueryWithOption::TQueryWithOption(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QueryWithOption"));
    setWindowTitle(QStringLiteral("Confirm"));
    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
    QuestionLabel = new QLabel(this);
    QuestionLabel->setObjectName(QStringLiteral("QuestionLabel"));
    // Plain text, so the question shows any markup characters as typed.
    QuestionLabel->setTextFormat(Qt::PlainText);
    QuestionLabel->setWordWrap(true);
    QuestionLabel->setMinimumWidth(320);
    OptionCB = new QCheckBox(this);
    OptionCB->setObjectName(QStringLiteral("OptionCB"));
    YesBtn = new QPushButton(QStringLiteral("&Yes"), this);
    YesBtn->setObjectName(QStringLiteral("YesBtn"));
    // Default button, so Enter answers Yes.
    YesBtn->setDefault(true);
    NoBtn = new QPushButton(QStringLiteral("&No"), this);
    NoBtn->setObjectName(QStringLiteral("NoBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(QuestionLabel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(YesBtn);
    buttons->addWidget(NoBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(OptionCB);
    layout->addLayout(buttons);

    // One is added because Yes is zero, the same code reject gives for Cancel, Escape and closing;
    // Ask subtracts it again.
    connect(YesBtn, &QPushButton::clicked, this, [this] { done(Yes + 1); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(No + 1); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TQueryWithOption::TAnswer TQueryWithOption::Ask(const QString &question, const QString &option)
{
    QuestionLabel->setText(question);
    OptionCB->setText(option);
    // Cleared on every call, so an earlier tick never carries into the next question.
    OptionCB->setChecked(false);
    YesBtn->setFocus();
    const int r = exec();
    return r == Yes + 1 ? Yes : r == No + 1 ? No : Cancel;
}

bool TQueryWithOption::OptionChecked() const { return OptionCB->isChecked(); }
