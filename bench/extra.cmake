# libFuzzer targets for VcdFile::load, the width evaluator and the design
# files, built only with clang:
#   cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
#         -DVYREX_BENCH=ON -DVYREX_FUZZ=ON -DVYREX_SANITIZE=ON -DVYREX_TESTS=OFF
option(VYREX_FUZZ "Build the libFuzzer targets for the VCD reader, the width evaluator and the design files (clang only)" OFF)
if(VYREX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(WARNING "VYREX_FUZZ needs clang; the fuzz targets are not built")
    else()
        # Coverage feedback from the reader and the signal tree.
        target_compile_options(vywave PRIVATE -fsanitize=fuzzer-no-link)
        target_compile_options(vymodel PRIVATE -fsanitize=fuzzer-no-link)
        add_executable(fuzz_vcdfile ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_vcdfile.cpp)
        target_compile_options(fuzz_vcdfile PRIVATE -fsanitize=fuzzer)
        target_link_options(fuzz_vcdfile PRIVATE -fsanitize=fuzzer)
        target_link_libraries(fuzz_vcdfile PRIVATE vywave vymodel Qt5::Core)
        # The width evaluator, and Create Test's use of it, with coverage
        # from the workbench library.
        target_compile_options(vyworkbench PRIVATE -fsanitize=fuzzer-no-link)
        add_executable(fuzz_constantexpression ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_constantexpression.cpp)
        target_compile_options(fuzz_constantexpression PRIVATE -fsanitize=fuzzer)
        target_link_options(fuzz_constantexpression PRIVATE -fsanitize=fuzzer)
        target_link_libraries(fuzz_constantexpression PRIVATE vyworkbench)
        # The design-file reader and writer: open, save, open, save.
        add_executable(fuzz_designfile ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_designfile.cpp)
        target_compile_options(fuzz_designfile PRIVATE -fsanitize=fuzzer)
        target_link_options(fuzz_designfile PRIVATE -fsanitize=fuzzer)
        target_link_libraries(fuzz_designfile PRIVATE vymodel Qt5::Widgets Qt5::Xml)
    endif()
endif()

# Opening and showing a design reaches the document area and its canvas;
# the nested design is the one the tests open (tests/nesteddesign.h).
target_link_libraries(nesting PRIVATE vyworkbench)
target_include_directories(nesting PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# The many-ports benchmark drives the main window.
if(TARGET manyports)
    target_link_libraries(manyports PRIVATE vyapp vyicons)
endif()
# Deleting a wired block goes through the canvas scene.
target_link_libraries(deleteblock PRIVATE vyworkbench)
# The width benchmark reaches the generator.
if(TARGET widths)
    target_link_libraries(widths PRIVATE vyworkbench)
endif()
