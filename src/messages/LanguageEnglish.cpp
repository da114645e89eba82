/*
 * Loads the English texts into the message catalogue: numbered three-part messages through
 * SetMessage, short numbered texts through SetMiscTexts, and the words used in dates through
 * SetDateWords. Each message gives its main text, the "More information" part and the "What you
 * should do" part, the three parts ShowHelpMessage takes. Texts that join in the product argument
 * name the program by whatever name is passed. Some texts keep a %s mark for a value from the
 * caller, and line breaks inside a text are written as \r\n.
 */
#include "messages/LanguageTables.h"
#include "messages/MessageCatalogue.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Each entry pairs an id with its text. Ids skip some numbers (there is no 25 to 28, for example),
// so array positions and ids part company after entry 24. Ids 0 to 3 are the kind titles
// MessageKindTitle reads. Texts ending in a space, such as "Undo " or "Drive ", are meant to have
// something follow them, & marks a keyboard accelerator, entries 131 to 137 use the <Field> syntax
// of link formats, and entry 155 is a file filter of description|pattern pairs.
const TMiscEntry EnglishMisc[] = {
    {0, u"Information"},
    {1, u"Confirm"},
    {2, u"Warning"},
    {3, u"ERROR"},
    {4, u"Click on the Help button above for more details."},
    {5, u"<space>"},
    {6, u"Samples: "},
    {7, u"Remove"},
    {8, u"Normal line style"},
    {9, u"Marriage line style"},
    {10, u"Probable link style"},
    {11, u"Box outline style"},
    {12, u"Rename import profile"},
    {13, u"Enter a new name for the profile"},
    {14, u"Save import profile"},
    {15, u"Enter a name for this profile"},
    {16, u"Date"},
    {17, u"About"},
    {18, u"&About"},
    {19, u"Drive "},
    {20, u" not ready"},
    {21, u"Retry"},
    {22, u"Zoom:"},
    {23, u" Rotation:"},
    {24, u" Selected:"},
    {29, u"Page width "},
    {30, u"Page height "},
    {31, u"is less than the minimum for this printer"},
    {32, u"is greater than the maximum for this printer"},
    {33, u"The printer \"%s\" will not accept this paper size."},
    {34, u"Continue?"},
    {35, u"Page setup"},
    {36, u" margin is less than the non-printing area of the paper ("},
    {37, u"Top"},
    {38, u"Bottom"},
    {39, u"Left"},
    {40, u"Right"},
    {41, u"Footer is outside of the bottom non-printing area of the paper (%s) and the bottom margin (%s)."},
    {42, u"Lef&t"},
    {43, u"&Top"},
    {44, u"%s from %s"},
    {45, u"descendant tree"},
    {46, u"ancestral tree"},
    {47, u"wheel chart"},
    {48, u"Import "},
    {49, u"Code"},
    {50, u"Surname"},
    {51, u"Firstnames"},
    {52, u"Birth date"},
    {53, u"Birth place"},
    {55, u"Undo "},
    {56, u"Und&o "},
    {59, u"file drop"},
    {60, u"rotate"},
    {61, u"size"},
    {62, u"add"},
    {63, u"move"},
    {64, u"pattern"},
    {65, u"align"},
    {66, u"delete"},
    {67, u"group"},
    {68, u"ungroup"},
    {69, u"font"},
    {70, u"edit"},
    {71, u"paste"},
    {72, u"wrap"},
    {73, u"text align"},
    {74, u"format"},
    {75, u"update"},
    {76, u"import image"},
    {77, u"style"},
    {78, u"colour"},
    {79, u"import"},
    {80, u"tree link"},
    {81, u"scale"},
    {82, u"text rotate"},
    {83, u""},
    {84, u"line colour"},
    {85, u"fill colour"},
    {86, u"&Repeat "},
    {87, u"Redo "},
    {88, u"&Redo "},
    {89, u"Selection colours"},
    {90, u"Default colours"},
    {91, u"(untitled)"},
    {92, u"Exporting metafile"},
    {93, u"print"},
    {94, u"export"},
    {95, u"Page select"},
    {96, u"Exporting PDF file"},
    {97, u"Printing chart"},
    {98, u"Arranging %s"},
    {99, u"Exporting bitmap"},
    {100, u"Text rotation (default)"},
    {101, u"Text rotation"},
    {102, u"Default line style"},
    {103, u"Selection line style"},
    {108, u"(private)"},
    {109, u"Source file: "},
    {110, u"Date: "},
    {111, u"People: "},
    {112, u"Families: "},
    {113, u"Generations: "},
    {114, u"Duplicate"},
    {115, u"Do you want to change the grid's vertical spacing to match the import fonts?"},
    {116, u"Don't ask me this question again. Always match the grid spacing."},
    {117, u"(Image)"},
    {118, u"This GEDCOM file uses the %s character set. Any extended characters outside of the Windows ANSI set will be lost."},
    {119, u"Loading GEDCOM file "},
    {120, u"Import GEDCOM file"},
    {121, u" lines read"},
    {122, u" tags processed"},
    {123, u" errors found"},
    {124, u" records"},
    {125, u"Processing cross refs: Pass %s of 2"},
    {126, u"Updating descriptions"},
    {127, u"Checking integrity"},
    {129, u"This chart was prepared"},
    {130, u"using Orrimber version %s"},
    {131, u"[P<Code>] <Firstnames> <Surname>"},
    {132, u"[P<Code>] <Firstnames> <Surname>"},
    {133, u"b. <Birth date> <Birth place>"},
    {134, u"c. <Christening date> <Christening place>"},
    {135, u"d. <Death date> <Death place>"},
    {136, u"bur. <Burial date> <Burial place>"},
    {137, u"m. [F<Code>] <Marriage date> <Marriage place>"},
    {138, u"m."},
    {139, u"Page"},
    {141, u"join"},
    {142, u"unjoin"},
    {143, u"(Previous import)"},
    {149, u"Code"},
    {150, u"Fathers name"},
    {151, u"Mothers name"},
    {152, u"Marriage date"},
    {153, u"Marriage place"},
    {154, u"Import GEDCOM file"},
    {155, u"GEDCOM files (*.ged)|*.ged|All files (*.*)|*.*"},
    {156, u"Time elapsed"},
    {157, u"Operation"},
    {158, u"rectangle"},
    {159, u"rounded rectangle"},
    {160, u"ellipse"},
    {161, u"unknown shape"},
    {162, u"line"},
    {163, u"group"},
    {164, u"image"},
    {165, u"curved line"},
    {166, u"unknown element type"},
    {167, u"multiple elements"},
    {168, u"Chart name required"},
    {169, u"Enter the filename for this chart"},
    {170, u"Copying image files"},
    {171, u"Updating text"},
    {172, u"Orrimber chart"},
    {179, u"All the files in folder \"%s\" are about to be deleted."},
    {180, u"Don't warn me about this again."},
    {181, u"Select person"},
    {182, u"Person"},
    {183, u"Select family"},
    {184, u"Family"},
    {185, u"Select event"},
    {186, u"Event"},
    {187, u"Person c&ode"},
    {188, u"Family c&ode"},
    {189, u"Event &RIN"},
    {190, u"Name"},
    {191, u"Child's name"},
    {192, u"Person details"},
    {193, u"Marriage details"},
    {194, u"Marriage indicator"},
    {195, u"Events"},
    {196, u"Unexpected \"<\" found in \"%s\""},
    {197, u"Unknown field \"<%s>\""},
    {198, u"Unexpected \">\" found in \"%s\""},
    {201, u"marriages for person"},
    {202, u"children of marriage"},
    {203, u"Get vertical spacing from selection (%s)"},
};

} // namespace

void LoadEnglishTable(const QString &product)
{
    // P is a shorter name for product, joined into texts wherever they name the program.
    const QString &P = product;
    // Message 0's main text ends in a %s, so the caller completes the sentence; its info part
    // names the program through P, and its remedy runs over two lines.
    SetMessage(0, u"You must first select the pages you want to %s."_s,
               u"Before you can print a chart or create a PDF file from a chart you must first tell "_s + P
                   + u" which pages you want to "_s + u"print or export so that the program does not print/export blank "_s
                   + u"or unwanted pages."_s,
               u"Turn on the page breaks display if it is not already on, using \"View | Display page breaks\" or the \"Page breaks\" button. You will see red dotted lines on the chart showing where the page edges are. Then select the \"Select pages\" tool from the button bar and drag this tool over the pages you want to print/export.\r\nClick \"Select pages\" below to do all this automatically."_s);
    // Message 1 is fixed text in all three parts, with no value from the caller and no product
    // name.
    SetMessage(1, u"There was a problem copying to the clipboard."_s,
               u"The selected chart elements could not be placed on the clipboard. Another program may be using the clipboard, or the selection may be too large."_s,
               u"Close any other program that may be using the clipboard and try again, or select fewer elements."_s);
    // Message 2's main text is two lines with the question on the second; its remedy names three
    // answers, the set mbYesNoCancel covers.
    SetMessage(2, u"The current Orrimber chart has been modified.\r\nDo you want to save it?"_s,
               u"Changes have been made to the current chart. These may be changes or additions to the chart elements or may be changes to other options which Orrimber stores in the chart file such as page size, selected pages, etc."_s,
               u"Click \"Yes\" to save the chart, click \"No\" to discard any changes made to the chart or click \"Cancel\" to abort this operation."_s);
    // Message 3 puts the file name in its main text and P in its info part, which runs over two
    // lines.
    SetMessage(3, u"GEDCOM file %s has already been opened.\r\nDo you want to use the version already in memory?"_s,
               u"When "_s + P + u" imports a GEDCOM file the data is stored in a temporary database. This data remains in the database even after the import is complete.\r\nIf the data in the GEDCOM file has not changed then you can save time by using the data already in the database."_s,
               u"Click \"Yes\" to use the current data or \"No\" to load the GEDCOM again."_s);
    // Message 5 has spaces around its %s inside the quotes, so the searched text stands apart from
    // them.
    SetMessage(5, u"' %s ' not found."_s,
               u"The text you are looking for does not appear in any chart element between the place the search started and the end of the chart."_s,
               u"Check the spelling of the text and search again."_s);
    // In message 6 the %s is in the info part, on a line of its own between two \r\n breaks,
    // rather than in the main text.
    SetMessage(6, u"Could not export the bitmap."_s,
               u"The reason for this failure is:\r\n%s\r\nThis is maybe because the selected chart elements cover too large an area."_s,
               u"Try selecting a smaller section of the chart or condsider exporting a metafile or PDF file instead."_s);
    // Message 7 has no remedy; QString() leaves that part empty, so the stderr output has no "What
    // you should do" line.
    SetMessage(7, u"Could not create the folder %s"_s,
               P + u" was unable to create the folder you selected. This may be "_s + u"because the folder name is invalid or the disk is full."_s,
               QString());
    // Message 8 asks a question in its main text, with the folder name before the break; its info
    // part is three pieces joined after P.
    SetMessage(8, u"Unable to clear folder %s\r\nDo you want to continue?"_s,
               P + u" was unable to clear the contents of the above folder. "_s + u"This is usually because one or more of the files in the folder "_s + u"are read-only or in use."_s,
               u"Use your file manager to examine the contents of the folder. Check the permissions of the files and make writable any which require it. Also, close down any applications which may be using any of these files."_s);
    // Message 9 takes no value; P begins its info part.
    SetMessage(9, u"This chart is too big to import."_s,
               P + u" has run out of internal memory when trying to import the chart. Usually this is because there are too many generations."_s,
               u"Try importing the chart in two parts, limiting the number of generations for each part."_s);
    // Message 10 names the program through P in the middle of its info part.
    SetMessage(10, u"Paper name must not contain any \"*\"."_s,
               u"The paper name you chose has an asterisk in it. This is not allowed as "_s + P + u" uses these as internal markers."_s,
               u"Remove the \"*\" from the paper name."_s);
    SetMessage(11, u"Paper name already exists."_s,
               u"The paper name you chose already exists."_s,
               u"Choose a different paper name."_s);
    // Message 12's info part says the offending field is highlighted after OK.
    SetMessage(12, u"This field must contain a positive number."_s,
               u"One of the fields on this form will not accept negative numbers. When you click \"OK\" the field in question will be highlighted."_s,
               u"Make the field contain a positive number."_s);
    SetMessage(14, u"Invalid code number."_s,
               u"The code number you entered does not belong to any record of this kind in the database."_s,
               u"Enter the code number of an existing record or choose the record from the list."_s);
    // Message 15 has its %s in the info part, for the grammar file name, and P in its remedy.
    SetMessage(15, u"Error in GEDCOM grammar file."_s,
               u"There was a problem reading the GEDCOM grammar file %s\r\nThe grammar file contains the specification for GEDCOM files and never changes. The most likely causes of this error is that the file is missing or corrupt."_s,
               u"Delete the grammar file noted above and reinstall "_s + P + u"."_s);
    // Message 16 takes two values: the reason on the main text's second line and the file name in
    // the info part.
    SetMessage(16, u"Could not save file.\r\n%s"_s,
               u"The current chart could not be saved as %s for the reason given above."_s,
               u"Make space on your disk or save to a different disk/folder."_s);
    // Message 17's remedy mentions a "Retry" button, and misc entry 21 holds that same word.
    SetMessage(17, u"Drive error: %s"_s,
               u"The folders and files for this drive cannot be displayed for the reason given above. Usually this is because there is no media in a removeable drive, eg. there is floppy disk in the floppy disk drive."_s,
               u"Insert the appropriate disk or make the driver ready and click \"Retry\"."_s);
    // Message 19 takes the reason in its main text and the file name in its info part, as message
    // 16 does.
    SetMessage(19, u"Could not open file.\r\n%s"_s,
               u"The Orrimber chart file %s could not be opened for the reason given above. The file may be corrupt or it may not be a Orrimber chart file at all."_s,
               u"You may need to use a backup copy of the chart file."_s);
    // Message 20 names the file in its info part only.
    SetMessage(20, u"Not a valid Orrimber file."_s,
               u"The file %s is not a Orrimber chart file and does not contain Orrimber data. Each  chart file contains a header which identifies it as a  chart. This file does not contain such a header."_s,
               u"You cannot open this file. Choose a different file."_s);
    // Message 21 joins P into the middle of its info sentence.
    SetMessage(21, u"This is a Orrimber V1 file and cannot be opened."_s,
               u"The Orrimber chart file %s was created by Orrimber V1 and cannot be opened by this version of "_s + P + u"."_s,
               u"Visit the Orrimber web site to find out how to get this chart in the format of the latest version of Orrimber."_s);
    // Message 22 has an empty main text; only its info and remedy are set, and the remedy ends
    // with P.
    SetMessage(22, QString(),
               u"The file was created by a later version of Orrimber. You can attempt to open the file by clicking \"OK\". If you do not see any error messages then the process was successful."_s,
               u"Visit the Orrimber web site to get the latest version of "_s + P + u"."_s);
    // Message 24 takes one value, in its info part.
    SetMessage(24, u"This file was created on a PC with a different screen resolution."_s,
               u"The screen resolution used to create this Orrimber chart was %s which is not the same as the resolution on this computer. As a result the chart may not display correctly."_s,
               u"You could change your desktop's display settings (the screen scaling or font resolution) to match those of the chart file."_s);
    // Message 25 starts its main text with P and keeps the %s for the drive later in the same
    // sentence.
    SetMessage(25, P + u" is trying to modify the structure of one of the database tables, but there is not enough free disk space on drive %s to do this."_s,
               u"Changing the structure of a table needs enough free disk space to hold a complete copy of the table while it is rebuilt."_s,
               u"Free some space on the drive named above and try again."_s);
    SetMessage(26, u"Could not rebuild the database."_s,
               u"The database tables could not be rebuilt. A table may be in use by another program, it may be damaged, or the disk may be full. The database has been left as it was."_s,
               u"Close any other program that may be using the database, make sure there is free disk space and try again."_s);
    // Message 27 is message 12 with "whole" added, for fields that also refuse fractions.
    SetMessage(27, u"This field must contain a positive whole number."_s,
               u"One of the fields on this form will accept neither negative numbers nor fractions. When you click \"OK\" the field in question will be highlighted."_s,
               u"Make the field contain a positive whole number."_s);
    // Messages 29 and 30 share their info and remedy texts and differ only in width or height in
    // the main text.
    SetMessage(29, u"Page width must be less than %s"_s,
               P + u" can only handle page sizes up to the value above. You may "_s + u"wish to consider splitting the chart onto more pages."_s,
               u"Enter a page size smaller than that shown."_s);
    SetMessage(30, u"Page height must be less than %s"_s,
               P + u" can only handle page sizes up to the value above. You may "_s + u"wish to consider splitting the chart onto more pages."_s,
               u"Enter a page size smaller than that shown."_s);
    // Messages 31 and 32 are the width and height forms of one margin check and take no values.
    SetMessage(31, u"Left plus right margins are greater than the width of the page."_s,
               u"The left and right margins together are wider than the page, so there would be no room left to print on."_s,
               u"Change the left and or right margins so that their total is less than the width of the page or increase the page width."_s);
    SetMessage(32, u"Top plus bottom margins are greater than the height of the page."_s,
               u"The top and bottom margins together are higher than the page, so there would be no room left to print on."_s,
               u"Change the top and or bottom margins so that their total is less than the height of the page or increase the page height."_s);
    // Message 33 is set with all three parts empty, as is message 43 below.
    SetMessage(33, QString(), QString(), QString());
    SetMessage(34, u"Printer orientation does not match the page setup.\r\nChange the printer orientation automatically?"_s,
               u"The page orientation (portrait or landscape) you have chosen in Page Setup does not match the orientation in the printer driver."_s,
               u"Click \"Yes\" to have "_s + P + u" change the printer's page orientation "_s + u"to match the orientation in Page Setup or \"No\" to use the current "_s + u"printer orientation."_s);
    // Message 39's info part states the same <> field rule as the link dialog's invalid format
    // message.
    SetMessage(39, u"Format invalid"_s,
               u"The contents of the \"Format for this data type\" box are not correct. Usually this means that a field name enclosed in <> is wrong. Only field names in the \"Fields available for this type\" list can be used in the Format box. Any text outside of <> is valid and will be added to the imported tree as is. This box cannot be blank."_s,
               u"Correct the contents of the Format box or delete everything in the box and click \"Default\" to reset the format for this data type."_s);
    // Messages 40 and 41 concern adding a field and changing its type; neither takes a value.
    SetMessage(40, u"Cannot add this field."_s,
               u"The field could not be added to the table. A field with this name may already exist, or the name may not be allowed."_s,
               u"Choose a different name for the field and try again."_s);
    SetMessage(41, u"Cannot convert the data in this field to the new type."_s,
               u"Some of the data already held in this field cannot be converted to the type you chose, for example text that is not a number."_s,
               u"Choose a different type for this field or correct the data in the field first."_s);
    SetMessage(42, u"Separator must not be blank."_s,
               u"The separator is placed between the day, month and year of every date and cannot be left blank."_s,
               u"Enter a separator such as a space, \"/\", \"-\" or \".\"."_s);
    SetMessage(43, QString(), QString(), QString());
    // Message 44 refuses dates with a qualifier in front; ABT and BEF are among the four
    // qualifiers SetDateWords sets below.
    SetMessage(44, u"This date must be exact"_s,
               u"Only a complete date can be used here: a day, a month and a year, without a word such as ABT or BEF in front of it."_s,
               u"Enter a complete date, for example 2 Sep 1752."_s);
    // Messages 45 and 46 give the two rules between the last Julian and the first Gregorian date:
    // their order, and a gap of at most 20 days.
    SetMessage(45, u"Last Julian date must be less than first Gregorian date"_s,
               u"The last day of the Julian calendar must come before the first day of the Gregorian calendar."_s,
               u"Change one of the dates so that the last Julian date is earlier than the first Gregorian date."_s);
    // Message 46 has no remedy part.
    SetMessage(46, u"First Gregorian date must not be more than 20 days after last Julian date"_s,
               u"You have made too large a gap between the end of the Julian calendar and the start of the Gregorian. The maximum gap is 20 days."_s,
               QString());
    // Message 47's remedy offers Cancel as the way out.
    SetMessage(47, u"This profile name is the same as the old one."_s,
               u"The name you entered is the name the profile already has, so there is nothing to rename."_s,
               u"Enter a different name for the profile or click \"Cancel\"."_s);
    // Messages 48 and 49 take the file name in their main text.
    SetMessage(48, u"The file %s already exists and could not be overwritten."_s,
               u"A file with this name already exists and could not be replaced. It may be read-only or in use by another program."_s,
               u"Choose a different name, or close the program that is using the file and try again."_s);
    SetMessage(49, u"The file %s does not exist."_s,
               u"The file named above could not be found. It may have been moved, renamed or deleted."_s,
               u"Check the name and the folder of the file and try again."_s);
    // Message 50 asks a Yes/No question with the profile name in its main text.
    SetMessage(50, u"Are you sure you want to delete the profile %s ?"_s,
               u"Deleting a profile removes its file from the disk. This cannot be undone."_s,
               u"Click \"Yes\" to delete the profile or \"No\" to keep it."_s);
    // Message 51 quotes the file name and, like 50, expects Yes or No.
    SetMessage(51, u"File \"%s\" already exists. Do you want to overwrite it?"_s,
               u"A file with the same name already exists on the disk. If you overwrite the file you will lose all data which was in the old file."_s,
               u"Click \"Yes\" if you are sure you want to overwrite the file."_s);
    SetMessage(52, u"Filename required."_s,
               u"A file cannot be saved without a name."_s,
               u"Type a name for the file and try again."_s);
    // The link dialog takes only the info and remedy of message 53 when a database cannot be made
    // active, and supplies the main text itself; the info part starts with P.
    SetMessage(53, u"Error accessing Folkwright Pro database in %s"_s,
               P + u" could not open the Folkwright Pro database in the folder above. The folder may have been moved or deleted, or the database may be damaged or in use."_s,
               u"Check that the Folkwright Pro database is in this folder and try again. The database that was in use before stays in use."_s);
    // Message 54 has the same main text as the literal in the link dialog's format check, with a
    // %s where that literal has %1, so the problem text sits on the middle line.
    SetMessage(54, u"The Import Format is currently invalid for this table.\r\n%s\r\nAccept anyway?"_s,
               u"The import format names a field that this table does not have, or its text is not correct. The problem is shown above."_s,
               u"Click \"Yes\" to keep the format as it is or \"No\" to correct it."_s);
    SetMessage(55, u"\"%s\" is not a valid profile name."_s,
               u"Profile names must not contain any of the following characters:\r\n\\ / : . * ? \" < > |"_s,
               u"Try a different profile name without any of the above characters."_s);
    // Message 56 is the blank-name case beside message 55's bad-character case.
    SetMessage(56, u"Profile name required."_s,
               u"A profile is saved under its name, so the name cannot be left blank."_s,
               u"Enter a name for the profile."_s);
    // Message 57 is a notice with no remedy.
    SetMessage(57, u"New default file settings saved."_s,
               u"The settings you chose will be used as the defaults from now on."_s,
               QString());
    // Message 59 quotes the image file name and joins P into its info part.
    SetMessage(59, u"Could not import image file \"%s\"."_s,
               u"The file could not be read as a picture. It may be damaged, too large, or in a format that "_s + P + u" cannot read."_s,
               u"Check that the file is a picture in one of the supported formats, or convert it to a different format and try again."_s);
    // Message 61 takes no value.
    SetMessage(61, u"Could not import scanned image."_s,
               u"No image was received from the scanner."_s,
               u"Check that the scanner is connected and switched on and try again."_s);
    // Message 62 puts the caller's text on the first line, before the note that the settings were
    // not saved.
    SetMessage(62, u"%s\r\nChanges to your options/settings have not been saved."_s,
               u"The settings file could not be written. It may be read-only, or the disk may be full."_s,
               u"Make sure that the settings file can be written and change your options again."_s);

    // The entry count is taken from the array itself, so adding or removing entries needs no other
    // change.
    SetMiscTexts(EnglishMisc, int(std::size(EnglishMisc)));

    // The date words come as four qualifiers, twelve month names from January and seven day names
    // from Sunday, followed by two integer values.
    SetDateWords({{u"ABT", u"AFT", u"BEF", u"EST"},
                  {u"January", u"February", u"March", u"April", u"May", u"June",
                                u"July", u"August", u"September", u"October", u"November", u"December"},
                  {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
                  5022787, 5022799});
}
