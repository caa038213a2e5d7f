#pragma once

// The game's files the editor knows by name, and the folders below the
// game's own folder (the one holding Game.exe and the editor) they lie in.
namespace GameFiles {

inline constexpr char16_t ResFolder[] = u"Res/";
inline constexpr char16_t DatabaseFolder[] = u"Database/"; // inside ResFolder
inline constexpr char16_t GameExecutable[] = u"Game.exe";  // in the game's folder
inline constexpr char16_t CompilerScript[] = u"MakeDatabase.bat";
inline constexpr char16_t TestScript[] = u"TestDatabase.bat";
inline constexpr char16_t OriginalDBName[] = u"databaselmp.org";
inline constexpr char16_t ModDBName[] = u"databaselmp.skm";
inline constexpr char16_t GameDBName[] = u"databaselmp.res"; // in ResFolder

} // namespace GameFiles
