/*
 * Asks whether a modified chart should be saved, discarded or kept. SaveQuestionText builds the
 * question from the file name, and AskSaveChanges shows it in a modal box and turns the clicked
 * button into a TSaveAnswer.
 */
#include "app/SaveQuestion.h"

#include "messages/MessageCatalogue.h"
#include "platform/ProductInfo.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

QString SaveQuestionText(const QString &chartFile)
{
    // Only the file's name is shown, with no folder: "/charts/a.orc" gives "Save changes to
    // a.orc?".
    const QString name = chartFile.isEmpty() ? MiscText[91] : QFileInfo(chartFile).fileName();
    return QStringLiteral("Save changes to %1?").arg(name);
}

TSaveAnswer AskSaveChanges(QWidget *parent, const QString &chartFile)
{
    QMessageBox box(QMessageBox::Question, ProductName(), SaveQuestionText(chartFile), QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("SaveQuestion"));
    // The file name is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton *save = box.addButton(QStringLiteral("&Save"), QMessageBox::AcceptRole);
    save->setObjectName(QStringLiteral("SaveButton"));
    QPushButton *discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("DiscardButton"));
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // Any way of leaving the box other than Save or Discard, whether Cancel, Escape or closing it,
    // counts as Cancel.
    if (box.clickedButton() == save)
        return TSaveAnswer::Save;
    if (box.clickedButton() == discard)
        return TSaveAnswer::Discard;
    return TSaveAnswer::Cancel;
}
