# Precompiled headers: the standard, JsonCpp, Qt and GoogleTest headers that
# nearly every file of a target includes are parsed once per target instead
# of once per file, which roughly halves a clean build. Off by default when a
# compiler launcher such as ccache is set, since ccache does not cache the
# compiles that use them; -DR88_PCH=ON/OFF overrides.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(r88_pch_default OFF)
else()
  set(r88_pch_default ON)
endif()
option(R88_PCH "Precompile the common library headers of the large targets" ${r88_pch_default})

set(R88_PCH_STD <algorithm> <array> <chrono> <cstdint> <cstring> <functional> <map> <memory>
  <mutex> <optional> <set> <span> <string> <string_view> <thread> <unordered_map> <utility>
  <vector> <json/json.h>)
set(R88_PCH_QT <QtWidgets/QtWidgets>)
set(R88_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# r88_precompile(target [QT] [GTEST]): the standard headers always, Qt's
# widgets and GoogleTest for the targets that use them.
function(r88_precompile target)
  if(NOT R88_PCH)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT;GTEST;QTEST" "" "")
  set(headers ${R88_PCH_STD})
  if(arg_QT)
    list(APPEND headers ${R88_PCH_QT})
  endif()
  if(arg_QTEST)
    list(APPEND headers <QtTest/QtTest>)
  endif()
  if(arg_GTEST)
    list(APPEND headers ${R88_PCH_GTEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  # GCC loses the system-header mark of the library code inlined from a
  # precompiled header, so its flow-based checks then report the false
  # positives they are known for inside libstdc++ (std::string's operator+).
  # Builds without precompiled headers keep these checks.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
      -Wno-stringop-overread -Wno-restrict)
  endif()
endfunction()
