// Pictures of the PDF export dialog, one for each page: pdf_file.png, pdf_info.png,
// pdf_options.png and pdf_security.png.
#include "output/forms/SavePdfForm.h"
#include "snapshots/SnapshotDir.h"

#include <QTabWidget>
#include <gtest/gtest.h>

TEST(SavePdfForm, Snapshots)
{
    // The model is filled first, then ShowModel copies it into the form once; the tabs are
    // switched afterwards without showing it again.
    TSavePDFForm form;
    TSavePdfModel m;
    m.Folder = QStringLiteral("/home/eloise/Documents/Charts");
    m.FileName = QStringLiteral("dufresne-family");
    m.Options.Title = QStringLiteral("Dufresne family");
    m.Options.Author = QStringLiteral("Éloïse Dufresne");
    // Both encryption flags are on and a user password is set, so the security page is pictured
    // with encryption in use.
    m.Options.Encrypt = true;
    m.Options.Encrypt1 = true;
    m.Passwords.User = QStringLiteral("reader");
    form.ShowModel(m);
    const char *names[] = {"pdf_file.png", "pdf_info.png", "pdf_options.png", "pdf_security.png"};
    // The names are in the order of PageControl1's tab indices 0 to 3.
    for (int page = 0; page < 4; ++page) {
        form.PageControl1->setCurrentIndex(page);
        SaveSnapshot(form, QString::fromLatin1(names[page]));
    }
}
