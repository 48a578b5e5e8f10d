# The two commands a newcomer needs:
#   make run    play the game (a window where a display exists, else the headless demo)
#   make test   build everything and run every test
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: setup configure build run test test-asan bench fuzz clean

setup:
	@scripts/setup

configure: setup
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET)

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@scripts/run $(BUILD)/app/house

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) test PRESET=asan

bench: build
	@scripts/bench $(BUILD)

# Each fuzz target for FUZZ_SECONDS (default 60), seeded with the real files.
FUZZ_SECONDS ?= 60
fuzz: setup
	@scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
