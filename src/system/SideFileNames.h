#pragma once

class QString;

// The files the editor makes beside a table while it saves it. Their names
// are short whatever the table's name, and begin with a dot and the
// program's name, so that no one takes them for tables.
namespace SideFileNames {

// The new content of a table, until it takes the table's place.
QString NewContentPrefix();
// The old content of a table, while the table is written in place.
QString OldContentPrefix();
// A path in folder: prefix, then six random letters and digits.
QString RandomPath(const QString& folder, const QString& prefix);
// The folder that holds path: "." for a bare name.
QString FolderOf(const QString& path);

} // namespace SideFileNames
