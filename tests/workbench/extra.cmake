# The random-design test compiles and simulates a few hundred designs.
set_tests_properties(tst_verilograndom PROPERTIES TIMEOUT 900)
