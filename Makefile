# The two commands a newcomer needs:
#   make run    play the game (a window where a display exists, else the headless demo)
#   make test   build everything and run every test: the normal build, the whole suite again
#               under AddressSanitizer + UndefinedBehaviorSanitizer, and the screenshot writer
#               under ThreadSanitizer
JOBS ?= $(shell nproc)

.PHONY: setup build run test test-default test-asan test-tsan bench fuzz clean web

setup:
	@scripts/setup

build/%/build.ninja: | setup
	@cmake --preset $*

build: setup build/default/build.ninja
	@cmake --build --preset default -j $(JOBS)

run: build
	@scripts/run build/default/app/house

test: test-default test-asan test-tsan

test-default: setup build/default/build.ninja
	@cmake --build --preset default -j $(JOBS)
	@ctest --preset default -j $(JOBS)

test-asan: setup build/asan/build.ninja
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

test-tsan: setup build/tsan/build.ninja
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

# The browser build in build/web (scripts/web); serve that folder and open it.
web: setup
	@scripts/web $(JOBS)

bench: build
	@scripts/bench build/default

# Each fuzz target for FUZZ_SECONDS (default 60), seeded with the real files.
FUZZ_SECONDS ?= 60
fuzz: setup
	@scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
