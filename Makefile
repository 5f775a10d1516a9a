# make run  : install dependencies, build, start Jentrix
# make test : install dependencies, build, run every test
BUILD ?= build
PRODUCT ?= Jentrix
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
DEBS := cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev \
        qt6-serialport-dev qt6-svg-dev libqt6svg6 libgl-dev googletest libgtest-dev libgmock-dev \
        libbenchmark-dev libftdi1-dev xvfb xauth poppler-utils socat python3 openssl \
        openbox xdotool imagemagick qt6-datavisualization-dev qt6-declarative-dev

.PHONY: deps configure build run test bench clean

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

bench: build
	for b in $(BUILD)/bench/*_bench; do [ -x $$b ] && $$b; done

clean:
	rm -rf $(BUILD)
