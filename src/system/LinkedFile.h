#pragma once

#include <QString>
#include <optional>

// The file a path names once its symbolic links are followed, through
// further links: the path itself when it is no link. nullopt for a loop, for
// more links than the system follows, and for a link that leads nowhere.
std::optional<QString> LinkedFile(const QString& path);
