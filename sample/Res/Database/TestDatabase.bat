@echo off
rem Sample stand-in for the game's test script: would start the game on the compiled database.
echo Skarrow database test (sample)
if not exist ..\databaselmp.res echo ..\databaselmp.res is missing!
echo Would start ..\..\Game.exe with ..\databaselmp.res
pause
