# Fails the test that needed a program that is not installed.
message(FATAL_ERROR "${TOOL} is not installed; scripts/deps.sh installs it")
