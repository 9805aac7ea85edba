# The import engine (the real importer program, both open modes) against its raw-SQLite floor.
# It sets up its runs with the import engine tests' fixture, so it is built with the tests.
if(TARGET tb_importfixture)
  tb_bench(import_bench SOURCES import_bench.cpp DEPS tb_importfixture tb_rawstore)
  add_dependencies(import_bench importer btutil import_data)
endif()
