# make      : prints these lines
# make deps : install the Debian packages the build and the tests need
# make run  : install dependencies, build, start Jentrix
# make test : install dependencies, build, run every test
# make install PREFIX=~/.local : install the build (no root needed for a prefix of one's own)
# make package : Debian packages of the edition and of Kinterel in $(BUILD)/
BUILD ?= build
PRODUCT ?= Jentrix
PREFIX ?= /usr/local
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
DEBS := cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev \
        qt6-serialport-dev qt6-svg-dev libqt6svg6 libgl-dev googletest libgtest-dev libgmock-dev \
        libbenchmark-dev libftdi1-dev xvfb xauth poppler-utils socat python3 openssl \
        openbox xdotool imagemagick \
        dpkg-dev desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl libxml2-utils \
        nlohmann-json3-dev libpugixml-dev fonts-liberation2 libxlsxwriter-dev libminizip-dev python3-openpyxl lintian help2man \
        qt6-datavisualization-dev qt6-declarative-dev clang-14 libclang-rt-14-dev \
        postgresql libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev bc locales libx11-dev
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: help deps configure build run test test-sanitize fuzz bench install package clean
.DEFAULT_GOAL := help

help:
	@sed -n 's/^# make/make/p' $(firstword $(MAKEFILE_LIST))

deps:
	@missing=$$(for p in $(DEBS); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJENTRIX_PRODUCT_NAME=$(PRODUCT)

build: configure
	cmake --build $(BUILD)

run: build
	./$(BUILD)/src/ui/Jentrix

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (gcc; CXX=clang++-14 works too).
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJENTRIX_SANITIZE=ON -DJENTRIX_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_BUILD)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j2

# Every libFuzzer target for FUZZ_SECONDS seconds (clang 14); prints executions and coverage.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DJENTRIX_FUZZ=ON -DJENTRIX_BUILD_UI=OFF
	cmake --build $(FUZZ_BUILD) --target fuzzers
	tests/fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	for b in $(BUILD)/bench/*_bench; do [ -x $$b ] && $$b; done
	for s in bench/*.sh; do sh $$s $(BUILD); done

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cmake --build $(BUILD) --target package
	@ls $(BUILD)/*.deb

clean:
	rm -rf $(BUILD)
