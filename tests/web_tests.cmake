# The web edition's API, natively (scripts/test runs it compiled to WebAssembly too).
tessarin_add_test(web_api_test SOURCES web_api_test.cpp
  LIBS tessarin_web tessarin_engine PkgConfig::MINIZIP PNG::PNG)
