#include "generate/ImportOptions.h"

TImportOptions DefaultImportOptions()
{
    TImportOptions o;
    const auto font = [](bool bold) {
        TFontSpec f;
        f.Name = QStringLiteral("Arial");
        f.Size = 8;
        f.Height = -11;
        f.Colour = clBlack;
        f.Style = bold ? fsBoldBit : 0;
        f.Charset = 1;
        return f;
    };
    o.NamesFont = font(true);
    o.DetailsFont = font(false);
    o.MarriageFont = font(false);
    o.Stamp = {QStringLiteral("This chart was prepared"), QStringLiteral("using Orrimber version 4")};
    for (int n = 0; n < DataTypeCount; ++n)
        o.Formats[n] = DefaultFormat(n);
    return o;
}
