# Prints the Modbus RTU frames pymodbus builds for the requests the checksum test names, one
# per line as hexadecimal pairs, so the test compares "+CRC16" low byte first with an
# independent implementation.
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.register_read_message import ReadHoldingRegistersRequest, ReadInputRegistersRequest
from pymodbus.register_write_message import WriteMultipleRegistersRequest, WriteSingleRegisterRequest

framer = ModbusRtuFramer(None)
requests = [
    ReadHoldingRegistersRequest(0, 1, unit=1),
    WriteMultipleRegistersRequest(2, [0x1234, 0x5678], unit=1),
    ReadInputRegistersRequest(3, 2, unit=17),
    WriteSingleRegisterRequest(10, 1, unit=247),
]
for request in requests:
    print(framer.buildPacket(request).hex(" ").upper(), flush=True)
