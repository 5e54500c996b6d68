# Build-cost rules. Measured on this code (g++ 12, two cores): parsing Qt's
# core headers and the full JSON header costs 3-6 s a file, loading a
# precompiled header with them about 1 s, so the libraries and the tests use
# small precompiled headers of the headers nearly every file includes. Whole
# module headers (<QtCore>, <QtWidgets>, <QtTest>) stay out: they tripled the
# header's size and every file paid for mapping it.
set(TAVU_PCH_CORE
  <QObject> <QString> <QStringList> <QList> <QHash> <QVariant> <QDateTime>
  <QTimer> <QPointer> <QUrl>
  "${CMAKE_SOURCE_DIR}/embedding/json_instance.h"
  <cstdint> <functional> <memory> <optional> <string> <vector>)
set(TAVU_PCH_WIDGETS ${TAVU_PCH_CORE}
  <QWidget> <QLabel> <QVBoxLayout> <QHBoxLayout> <QPainter> <QPushButton> <QToolButton>)

# Moc's collection unit of a target with few Q_OBJECT headers is a few lines;
# it compiles faster without a header of hundreds of megabytes to map.
function(_tavu_no_pch_for_moc target)
  get_target_property(bin ${target} BINARY_DIR)
  set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# tavu_split_moc(<target> <parts>): the moc code of a target with hundreds
# of Q_OBJECT headers compiles as <parts> files instead of AUTOMOC's one,
# which was the build's longest single step (a minute on one core).
function(tavu_split_moc target parts)
  get_target_property(bin ${target} BINARY_DIR)
  set(collection ${bin}/${target}_autogen/mocs_compilation.cpp)
  set(out_dir ${bin}/${target}_mocs)
  math(EXPR last "${parts} - 1")
  set(outputs "")
  foreach(p RANGE ${last})
    list(APPEND outputs ${out_dir}/mocs_part_${p}.cpp)
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${CMAKE_COMMAND} -DIN=${collection} -DOUT_DIR=${out_dir} -DPARTS=${parts}
      -P ${CMAKE_SOURCE_DIR}/cmake/split_mocs.cmake
    DEPENDS ${collection} ${CMAKE_SOURCE_DIR}/cmake/split_mocs.cmake
    COMMENT "Splitting the moc files of ${target}")
  target_sources(${target} PRIVATE ${outputs})
  set_source_files_properties(${outputs} TARGET_DIRECTORY ${target} PROPERTIES
    GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON SKIP_AUTOGEN ON)
  set_source_files_properties(${collection} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# tavu_moc_own_headers(<target>): its moc reads the project's headers, not
# Qt's (cmake/moc_own_headers.sh.in). Only for targets whose moc code was
# compared file by file with the ordinary moc's: without Qt's headers moc
# put a class after one of the test helpers in the wrong namespace.
get_target_property(TAVU_MOC Qt6::moc LOCATION)
configure_file(${CMAKE_SOURCE_DIR}/cmake/moc_own_headers.sh.in ${CMAKE_BINARY_DIR}/moc_own_headers.sh @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
function(tavu_moc_own_headers target)
  set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc_own_headers.sh)
endfunction()

# tavu_pch(<target>): Qt Core, JSON and the standard headers.
function(tavu_pch target)
  if(TAVU_PCH)
    target_precompile_headers(${target} PRIVATE ${TAVU_PCH_CORE})
  endif()
endfunction()

# tavu_pch_widgets(<target>): the same plus the common widget headers.
function(tavu_pch_widgets target)
  if(TAVU_PCH)
    target_precompile_headers(${target} PRIVATE ${TAVU_PCH_WIDGETS})
  endif()
endfunction()

# Application libraries compile in batches: one batch parses its headers
# once. Files in a batch share one translation unit, so file-local names
# must not clash (name them after the file, or keep them in the class).
# tavu_unity(<target> [batch size]): TAVU_UNITY_BATCH files unless given.
function(tavu_unity target)
  set(size ${TAVU_UNITY_BATCH})
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  if(TAVU_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  endif()
endfunction()

# The test program's batches are the heaviest compiles by far (about 3 GB
# each at 32 files, measured with /usr/bin/time; a sanitized one of 8 files
# 3.5 GB; TAVU_HEAVY_COMPILE_MB): they compile in a pool of their own whose
# size follows the machine's memory, half of it for them and half for
# everything else, so that a build at one job per core fits a machine with
# little memory. scripts/test.sh --sanitize sets it from the memory free.
cmake_host_system_information(RESULT _tavu_mem_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR _tavu_heavy_jobs "${_tavu_mem_mb} / 2 / ${TAVU_HEAVY_COMPILE_MB}")
if(_tavu_heavy_jobs LESS 1)
  set(_tavu_heavy_jobs 1)
endif()
set(TAVU_HEAVY_JOBS ${_tavu_heavy_jobs} CACHE STRING "Test batches compiled at once (default: from memory)")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS tavu_heavy_compile=${TAVU_HEAVY_JOBS})

# tavu_heavy_compile(<target>): its compiles go through that pool.
function(tavu_heavy_compile target)
  set_property(TARGET ${target} PROPERTY JOB_POOL_COMPILE tavu_heavy_compile)
endfunction()

# A test's time limit is there to end a hung test, not to judge its speed: a
# busy two-core machine runs a test several times slower than a workstation.
# Every limit set in a directory of tests, by tavu_add_qtest or later by
# set_tests_properties, is multiplied by this factor when the directory ends.
set(TAVU_TEST_TIMEOUT_FACTOR 3 CACHE STRING "Multiplier of every test's time limit")

function(tavu_scale_test_timeouts)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(t IN LISTS tests)
    get_test_property(${t} TIMEOUT limit)
    if(limit)
      math(EXPR limit "${limit} * ${TAVU_TEST_TIMEOUT_FACTOR}")
      set_tests_properties(${t} PROPERTIES TIMEOUT ${limit})
      # QtTest's own watchdog stops a function after five minutes; a slow
      # machine or a sanitizer build may need the whole limit for one.
      math(EXPR ms "${limit} * 1000")
      set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${ms}")
    endif()
  endforeach()
endfunction()

# The costs of TAVU_TEST_COSTS (tests/CMakeLists.txt), given when a
# directory of tests ends to every test of it that has none yet: the drives
# registered by add_test as well as those of tavu_add_qtest.
function(tavu_apply_test_costs)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(t IN LISTS tests)
    get_test_property(${t} COST cost)
    list(FIND TAVU_TEST_COSTS ${t} at)
    if(NOT cost AND at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET TAVU_TEST_COSTS ${at} cost)
      set_tests_properties(${t} PROPERTIES COST ${cost})
    endif()
  endforeach()
endfunction()

# tavu_add_qtest(<name> SOURCES ... [LIBS ...] [TIMEOUT s] [ENV ...]
#                [SHARDS n JOIN function])
# Every test file joins one program, tavu_tests (tests/CMakeLists.txt), that
# is compiled in batches and links the application once. CTest runs <name>
# as that program with the test_*.cpp files among its sources: each file's
# registered class, in a process of its own.
# SHARDS: a test of many slow rows runs as n tests <name>_shard_<i> at the
# same time, each with every n-th row (support/test_shard.h), and TIMEOUT
# each. Then <name> runs the test's JOIN function alone, which judges what
# every shard left in a folder that <name>_clean empties before they start.
function(tavu_add_qtest name)
  cmake_parse_arguments(T "" "TIMEOUT;SHARDS;JOIN" "SOURCES;LIBS;ENV" ${ARGN})
  set(files "")
  foreach(src IN LISTS T_SOURCES)
    get_filename_component(path ${src} ABSOLUTE)
    target_sources(tavu_tests PRIVATE ${path})
    get_filename_component(stem ${path} NAME_WE)
    if(path MATCHES "\\.cpp$" AND stem MATCHES "^test_")
      list(APPEND files ${stem})
    endif()
  endforeach()
  if(NOT files)
    message(FATAL_ERROR "tavu_add_qtest(${name}): no test_*.cpp among its sources")
  endif()
  if(T_LIBS)
    target_link_libraries(tavu_tests PRIVATE ${T_LIBS})
  endif()
  get_property(scaled DIRECTORY PROPERTY TAVU_TIMEOUTS_SCALED)
  if(NOT scaled)
    set_property(DIRECTORY PROPERTY TAVU_TIMEOUTS_SCALED TRUE)
    cmake_language(DEFER CALL tavu_scale_test_timeouts)
    cmake_language(DEFER CALL tavu_apply_test_costs)
  endif()
  list(JOIN files "," file_list)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # The whole's cost, shared among its shards.
  set(cost "")
  list(FIND TAVU_TEST_COSTS ${name} at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET TAVU_TEST_COSTS ${at} cost)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;TAVU_BUILD_DIR=${CMAKE_BINARY_DIR};TAVU_SOURCE_DIR=${CMAKE_SOURCE_DIR};${T_ENV}")

  if(NOT T_SHARDS)
    add_test(NAME ${name} COMMAND tavu_tests ${file_list})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
    return()
  endif()

  if(NOT T_JOIN OR T_SHARDS LESS 2)
    message(FATAL_ERROR "tavu_add_qtest(${name}): SHARDS takes a count of 2 or more and a JOIN function")
  endif()
  # Emptied first, so that no shard's lines from an earlier run are judged.
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_shards)
  add_test(NAME ${name}_clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir})
  set_tests_properties(${name}_clean PROPERTIES FIXTURES_SETUP ${name}_clean)
  foreach(i RANGE 1 ${T_SHARDS})
    add_test(NAME ${name}_shard_${i} COMMAND tavu_tests ${file_list})
    set_tests_properties(${name}_shard_${i} PROPERTIES TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "${env};TAVU_TEST_SHARD=${i}/${T_SHARDS};TAVU_TEST_SHARD_DIR=${dir}"
      FIXTURES_REQUIRED ${name}_clean FIXTURES_SETUP ${name}_shards)
    if(cost)
      math(EXPR part "(${cost} + ${T_SHARDS} - 1) / ${T_SHARDS}")
      set_tests_properties(${name}_shard_${i} PROPERTIES COST ${part})
    endif()
  endforeach()
  # A shard that failed leaves the join not run, which CTest counts as failed.
  add_test(NAME ${name} COMMAND tavu_tests ${file_list} ${T_JOIN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 COST 1
    ENVIRONMENT "${env};TAVU_TEST_SHARD=joined/${T_SHARDS};TAVU_TEST_SHARD_DIR=${dir}"
    FIXTURES_REQUIRED "${name}_clean;${name}_shards")
endfunction()
