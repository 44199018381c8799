// tovanel-sim's options: to be written.
