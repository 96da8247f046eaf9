# What one of our toolchains' standard library lacks, held to the standard's own answers.
tessarin_add_test(standard_library_test SOURCES standard_library_test.cpp LIBS tessarin_compat)
