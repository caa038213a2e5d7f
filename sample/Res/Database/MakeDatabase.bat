@echo off
rem Sample stand-in for the game's database compiler: lists the tables it would read.
echo Skarrow database compiler (sample)
echo Tables in %CD%:
for %%f in (*.txt) do echo   %%f
echo Nothing is compiled in this sample; ..\databaselmp.res stays as it is.
pause
