# The import engine (the real importer program, both open modes) against its raw-SQLite floor.
# It sets up its imports with the engine tests' files library, so it is built with the tests.
if(TARGET tb_importfiles)
  tb_bench(import_bench SOURCES import_bench.cpp DEPS tb_importfiles tb_rawstore)
  add_dependencies(import_bench importer btutil import_data sysctl_template menu_file)
endif()
