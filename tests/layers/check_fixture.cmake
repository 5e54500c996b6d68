# Runs the layer check on a small tree with an upward include, a sideways
# include between features, a listed crossing that still exists and one that
# is gone: the check fails and names each fault, and only those. Two
# sub-folders of one feature that include each other break no order, but
# the count of mutual pairs over all folders finds them and --mutual names them.
execute_process(COMMAND ${PYTHON} ${CHECK} --app ${FIXTURE} --mutual
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the order")
endif()
foreach(expected
    "fixture/base/planted.cpp:3: #include \"feature_a/a.h\" goes up from base \\(base\\) to feature_a \\(features\\)"
    "fixture/feature_b/b.h:2: #include \"feature_a/a.h\" goes sideways from the feature feature_b to the feature feature_a"
    "listed crossing is gone, drop it: feature_b -> feature_a: feature_b/moved_away.cpp"
    "known crossings: 1; mutual folder pairs: 2 of the declared units, 2 of the top folders, 3 of all folders"
    "mutual folders: feature_a/one <-> feature_a/two"
    "2 includes break the order")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "missing from the check's report: ${expected}")
  endif()
endforeach()
if(out MATCHES "listed.cpp" OR out MATCHES "low.h\"" OR out MATCHES "x.h\"" OR out MATCHES "y.h\"")
  message(FATAL_ERROR "the check reported an include that keeps the order")
endif()
