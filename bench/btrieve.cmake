# The record manager against raw SQLite on an entity-master-shaped file.
tb_bench(btrieve_bench SOURCES btrieve_bench.cpp DEPS tb_btrieve tb_rawstore)
