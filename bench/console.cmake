# Drawing benchmark of the terminal back end (full redraw against a one-cell change).
tb_bench(console_bench SOURCES console.cpp DEPS tb_console)
