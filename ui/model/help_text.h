#pragma once

#include <string_view>

namespace quillmark {

// Where the licence text lies once the program is installed, as its packages put it: the Debian
// package keeps it with the package's documents, the Windows installer and zip beside the program.
#ifdef _WIN32
#define QUILLMARK_LICENCE_FILE u"the file LICENSE.txt beside Quillmark-2000.exe"
#else
#define QUILLMARK_LICENCE_FILE u"the file /usr/share/doc/quillmark-2000/copyright"
#endif

// The About window's help text as Text1 receives it: a short help on the two renaming tasks, then
// the user agreement and some tips, lines joined by "\r\n". The opening help keeps its original
// line breaks and trailing blanks, one literal per line so that no editor or formatter trims the
// blanks; the notes after it are whole paragraphs that Text1 wraps to its width.
inline constexpr std::u16string_view kHelpText =
    u"The Quillmark 2000 is a simple\r\n"
    u"file naming utility. It is can perform two \r\n"
    u"types of renaming tasks: Filter Renaming \r\n"
    u"and Batch Renaming \r\n"
    u"               \r\n"
    u"1) Filter Rename:\r\n"
    u"The filter option allows you to convert a \r\n"
    u"single character (A)  in the name of file \r\n"
    u"to  another character (B)  or delete that \r\n"
    u"character (A) from the files name. You \r\n"
    u"can only enter a single character at a \r\n"
    u"time except for blank spaces which can \r\n"
    u"be represented as 'spc'    \r\n"
    u"                     \r\n"
    u"2) Batch Rename:                                  \r\n"
    u"This feature allows you select several \r\n"
    u"files and give them a common name \r\n"
    u"plus a incremented number.   \r\n"
    u"-------------------------------------------------\r\n"
    u"\r\n"
    u"            User Agreement\r\n"
    u"\r\n"
    u"Quillmark 2000 is free software under the MIT licence. You may use it, copy it, change it, "
    u"pass it on, publish it and even sell copies, at home or at work, as long as the copyright "
    u"notice and the licence text (" QUILLMARK_LICENCE_FILE u") go with every copy. There is "
    u"nothing to pay and nothing to register.\r\n"
    u"\r\n"
    u"Copyright (c) 2026 The Quillmark team\r\n"
    u"\r\n"
    u"Quillmark 2000 changes the names of your files, and a renaming cannot be undone from within "
    u"the program. It is provided as it is, without warranty of any kind; its makers are not liable "
    u"for any claim or damage that comes from it, such as files that end up lost, misnamed or "
    u"damaged. Try a task on a few spare files first, or tick \"Rename To Copy\" to keep your "
    u"originals as they are.\r\n"
    u"\r\n"
    u"            Tips\r\n"
    u"\r\n"
    u"- Choose the drive, open the folder with a double-click, then click each file you want in "
    u"the file list. A second click on a file deselects it.\r\n"
    u"- No file is touched until you answer OK to the question that counts the files.\r\n"
    u"- Filter Rename changes only the part of a name before its first dot, so extensions are "
    u"safe. Type spc into a box for a blank, and choose Delete A to remove a character.\r\n"
    u"- Upper and lower case differ: with a small a as A, every capital A is left alone.\r\n"
    u"- A dot cannot be filtered: a dot in either box stops the task and empties both boxes.\r\n"
    u"- Batch Rename numbers the files 1, 2, 3 in the order of the file list and keeps each "
    u"file's own extension. A file without an extension of two to four characters gets .unk, "
    u"after a message that names it.\r\n"
    u"- Tick \"Rename To Copy\" to have each file copied under its new name instead; the "
    u"originals stay.\r\n"
    u"- Click \"Refresh \" to see files that other programs have added, removed or renamed.\r\n"
    u"\r\n"
    u"Happy renaming!";

#undef QUILLMARK_LICENCE_FILE

// The opening help alone, up to and with its line of hyphens: lines that a window shows each on a
// line of its own, as they were written, where the notes after them wrap to the box.
inline constexpr std::u16string_view kHelpOpening =
    kHelpText.substr(0, kHelpText.find(u"-------------------------------------------------\r\n") + 49);

}  // namespace quillmark
