# Sourced by the GUI check scripts: copies the sample game with the built
# editor into $OUT, starts the editor there, with no table, under the current
# X display and gives the helpers that drive it. Needs BUILD and OUT set.
source scripts/xvfb-drive.sh
copy_sample_game
start_editor 'Dravel'
