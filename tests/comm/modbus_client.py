# A Modbus RTU client of pymodbus asking the demo device on a pseudo-terminal (the path in
# argv[1]); prints what it got as one JSON object for the test to compare with the values it
# computes itself.
import json
import sys

from pymodbus.client import ModbusSerialClient

client = ModbusSerialClient(port=sys.argv[1], baudrate=19200, timeout=1, retries=0)
if not client.connect():
    sys.exit("cannot open " + sys.argv[1])


def registers(response):
    if response.isError():
        return {"exception": getattr(response, "exception_code", None)}
    return response.registers


result = {}
written = client.write_registers(2, [0x1234, 0xBEEF, 7], slave=1)
result["write_multiple"] = None if written.isError() else [written.address, written.count]
result["read_back"] = registers(client.read_holding_registers(2, 3, slave=1))
single = client.write_register(9, 4242, slave=1)
result["write_single"] = None if single.isError() else [single.address, single.value]
result["read_single"] = registers(client.read_holding_registers(9, 1, slave=1))
result["missing"] = registers(client.read_holding_registers(0x20, 1, slave=1))
result["read_only"] = registers(client.write_register(0, 1, slave=1))
try:
    other = client.read_holding_registers(2, 1, slave=2)
    result["other_unit"] = "error" if other.isError() else other.registers
except Exception:  # a client without an answer may raise instead
    result["other_unit"] = "error"
result["input"] = registers(client.read_input_registers(0, 4, slave=1))
client.close()
print(json.dumps(result), flush=True)
