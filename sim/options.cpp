// placeholder, to be written

