# Small helpers shared by every area's CMakeLists.

# tessaly_area(NAME DIR): adds DIR (and tests/NAME when tests are on) if NAME is in TESSALY_AREAS.
function(tessaly_area name dir)
  if(NOT name IN_LIST TESSALY_AREAS)
    return()
  endif()
  add_subdirectory(${dir})
  if(TESSALY_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/${name}/CMakeLists.txt)
    add_subdirectory(tests/${name})
  endif()
endfunction()

# The Qt headers that the files of Qt code include most, precompiled for each Qt target when
# TESSALY_PCH is on. Fewer headers than all of Qt Widgets make a precompiled header half the
# size, and quicker to load in every file.
set(TESSALY_QT_PCH_HEADERS <QApplication> <QWidget> <QDialog> <QLineEdit> <QPushButton> <QBoxLayout>
  <QLabel> <QComboBox> <QDialogButtonBox> <QAction> <QMenu> <QAbstractItemView>)

# tessaly_headers(TARGET [FOLDER ...]): the headers TARGET offers. The headers of each FOLDER
# (the current source folder when none is named; not its sub-folders) are linked, under
# their paths in the source tree, into an include tree of TARGET's own in the build folder,
# which goes on TARGET's include path (PUBLIC for a library, so what links it sees it too).
# The source root is on nobody's include path: a file sees the headers of its own target and
# of what that target links, so an include against the direction of the links fails to build.
function(tessaly_headers target)
  set(folders ${ARGN})
  if(NOT folders)
    set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(tree ${CMAKE_BINARY_DIR}/include/${target})
  # Made anew at every configure, so a header moved or removed leaves no link behind.
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  foreach(folder ${folders})
    get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
    foreach(header ${headers})
      file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${header})
      get_filename_component(dir ${tree}/${path} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${header} ${tree}/${path} SYMBOLIC)
    endforeach()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${tree})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${tree})
  else()
    target_include_directories(${target} PUBLIC ${tree})
  endif()
endfunction()

# tessaly_library(NAME [DEPS ...]): a static library of every .cpp in the current folder
# (not its sub-folders), offering the folder's headers (tessaly_headers). Files are found by
# glob, so adding a source or a header needs no edit here.
# A folder without sources yet becomes an interface library.
function(tessaly_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    # The folders of Qt code are those that switch moc on.
    if(TESSALY_PCH AND CMAKE_AUTOMOC)
      target_precompile_headers(${name} PRIVATE ${TESSALY_QT_PCH_HEADERS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  tessaly_headers(${name})
endfunction()

# tessaly_test_program(NAME [DEPS ...]): one GoogleTest program of every .cpp in the current
# folder. Test programs live in tests/ of the build tree, not in bin/.
function(tessaly_test_program name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tessaly_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  if(TESSALY_PCH)
    set(headers <gtest/gtest.h> <gmock/gmock.h>)
    foreach(dep ${ARG_DEPS})
      if(TARGET ${dep})
        get_target_property(qt ${dep} AUTOMOC)
        if(qt)
          set(headers ${headers} ${TESSALY_QT_PCH_HEADERS})
          break()
        endif()
      endif()
    endforeach()
    target_precompile_headers(${name} PRIVATE ${headers})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# tessaly_tests(NAME [DEPS ...] [TIMEOUT seconds]): tessaly_test_program, its tests registered
# with CTest; with TIMEOUT each test that runs longer fails instead of holding the suite.
function(tessaly_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  tessaly_test_program(${name} DEPS ${ARG_DEPS})
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TRUE
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALY_SOURCE_DIR=${CMAKE_SOURCE_DIR};TESSALY_BINARY_DIR=${CMAKE_BINARY_DIR}"
    ${timeout})
endfunction()

# tessaly_small_screen_tests(NAME FILTER): the tests of the program NAME that the GoogleTest
# filter FILTER selects run once more, as the CTest test NAME_small_screen, on the offscreen
# platform's screen of tests/common/small-screen.json: 512x384 at scale 2, as a 1024x768 screen
# shows with QT_SCALE_FACTOR=2. (CTest's own run of them has the platform's larger screen.)
function(tessaly_small_screen_tests name filter)
  add_test(NAME ${name}_small_screen COMMAND ${name} --gtest_filter=${filter})
  set_tests_properties(${name}_small_screen PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/common/small-screen.json;TESSALY_SOURCE_DIR=${CMAKE_SOURCE_DIR};TESSALY_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# Links the kit's folders into the build tree: kit/bin/* beside the programs, the other
# folders of kit/ beside bin/, as an installation lays them out.
function(tessaly_link_kit)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  file(GLOB entries ${CMAKE_SOURCE_DIR}/kit/*)
  foreach(entry ${entries})
    get_filename_component(leaf ${entry} NAME)
    if(leaf STREQUAL "bin")
      file(GLOB binEntries ${entry}/*)
      foreach(b ${binEntries})
        get_filename_component(bleaf ${b} NAME)
        file(CREATE_LINK ${b} ${CMAKE_BINARY_DIR}/bin/${bleaf} SYMBOLIC)
      endforeach()
    elseif(leaf STREQUAL "registry")
      # The programs write a few values back into the machine hive: the build tree gets a
      # copy, so running from it never rewrites the repository's hive.
      file(GLOB hives ${entry}/*.reg)
      foreach(h ${hives})
        get_filename_component(hleaf ${h} NAME)
        configure_file(${h} ${CMAKE_BINARY_DIR}/registry/${hleaf} COPYONLY)
      endforeach()
    elseif(leaf STREQUAL "panel")
      # kit/panel holds the board panel's data; its map is linked beside the program below
      # (a folder "panel" in the build tree belongs to the panel's own build).
    elseif(IS_DIRECTORY ${entry})
      file(CREATE_LINK ${entry} ${CMAKE_BINARY_DIR}/${leaf} SYMBOLIC)
    endif()
  endforeach()
  # The board panel's map stands beside its program.
  if(EXISTS ${CMAKE_SOURCE_DIR}/kit/panel/varsmap.xml)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/kit/panel/varsmap.xml ${CMAKE_BINARY_DIR}/bin/varsmap.xml SYMBOLIC)
  endif()
endfunction()

# tessaly_install(TARGET ...): installs programs and libraries in bin/, where the programs
# find each other and the libraries they load by name. The programs' names are kept in the
# global property TESSALY_PROGRAMS (the package links them into the system's bin/).
function(tessaly_install)
  install(TARGETS ${ARGN} RUNTIME DESTINATION bin LIBRARY DESTINATION bin)
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_property(GLOBAL APPEND PROPERTY TESSALY_PROGRAMS ${target})
    endif()
  endforeach()
endfunction()

# Installs the kit's data as the build tree lays it out: kit/bin/* beside the programs (in
# bin/), the tables, help, examples and registry folders beside bin/. The hives are read-only:
# the programs leave a hive alone whose write bits are off, even when run by root, so an
# installed kit is never rewritten by the programs that read it. The board panel's map is
# installed beside its program (panel/ui/app).
function(tessaly_install_kit)
  set(kit ${CMAKE_SOURCE_DIR}/kit)
  set(skip PATTERN ".gitkeep" EXCLUDE PATTERN ".gitignore" EXCLUDE)
  install(DIRECTORY ${kit}/bin/ DESTINATION bin ${skip})
  install(DIRECTORY ${kit}/tables ${kit}/help ${kit}/examples DESTINATION . ${skip})
  install(DIRECTORY ${kit}/registry DESTINATION . FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ ${skip})
endfunction()

# tessaly_install_desktop_entry(PROGRAM ENTRY ICON): the desktop's launcher of PROGRAM. ENTRY is
# a desktop entry template (.desktop.in) whose Exec line names the program as
# @TESSALY_PROGRAM_PATH@; ICON, an SVG named as the entry's Icon names it, goes into the hicolor
# theme every desktop falls back to. The entry names the program where the install puts it,
# so it is made when the install runs (the prefix of `cmake --install --prefix` or of the
# package is known only then).
function(tessaly_install_desktop_entry program entry icon)
  get_filename_component(name ${entry} NAME_WLE)
  get_filename_component(entry ${entry} ABSOLUTE)
  install(FILES ${icon} DESTINATION share/icons/hicolor/scalable/apps)
  install(CODE "
    set(TESSALY_PROGRAM_PATH \"\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
    configure_file(\"${entry}\" \"${CMAKE_CURRENT_BINARY_DIR}/desktop/${name}\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\" TYPE FILE
         FILES \"${CMAKE_CURRENT_BINARY_DIR}/desktop/${name}\")
    find_program(UPDATE_DESKTOP update-desktop-database)
    if(UPDATE_DESKTOP)
      execute_process(COMMAND \${UPDATE_DESKTOP} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications\")
    endif()")
endfunction()
