# The two commands a newcomer needs:
#   make run    play the game (a window where a display exists, else the headless demo)
#   make test   build everything and run every test: the normal build, the whole suite again
#               under AddressSanitizer + UndefinedBehaviorSanitizer, the screenshot writer
#               under ThreadSanitizer, and the browser build (WebAssembly, headless chromium)
JOBS ?= $(shell nproc)

.PHONY: setup build run install test test-default test-asan test-tsan test-web bench fuzz clean web

setup:
	@scripts/setup

build/%/build.ninja: | setup
	@scripts/native-deps $(JOBS)
	@cmake --preset $*

build: setup build/default/build.ninja
	@cmake --build --preset default -j $(JOBS)

run: build
	@scripts/run build/default/app/house

# bin/house and share/... under PREFIX (DESTDIR=... stages it for a package).
PREFIX ?= /usr/local
install: build
	@cmake --install build/default --prefix "$(PREFIX)"

test: test-default test-asan test-tsan test-web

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

# The walkthrough inside WebAssembly, and the page in headless chromium (phone, laptop).
test-web: setup
	@scripts/web-test $(JOBS)

bench: build
	@scripts/bench build/default

# Each fuzz target for FUZZ_SECONDS (default 60), seeded with the real files.
FUZZ_SECONDS ?= 60
fuzz: setup
	@scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
